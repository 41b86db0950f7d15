#pragma once

#include "platform/net/URLConnection.h"
#include "platform/net/URLConnectionDelegate.h"
#include "platform/net/URLRequest.h"
#include "trv/TRVRetrieving.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class TRVOwner;
class TRVSong;

// The base of both plug-in controllers: keeps the owner, and runs one asynchronous HTTP request
// at a time on the calling thread's run loop, handing the body and its own copy of the request's
// song to an operation of the controller. Use it from one thread only (the host's main thread).
// It is its connection's delegate; a derived class may hand it a load's events itself.
class TRVRetriever : public virtual TRVRetrieving, protected platform::URLConnectionDelegate {
public:
    // The operation called when a request ends: the body (none after a failure) and the
    // retriever's song copy. Both stay valid for the whole call, even when it starts the next
    // request.
    using Callback = void (TRVRetriever::*)(std::shared_ptr<const std::string> data, std::shared_ptr<TRVSong> song);

    // Keeps the owner (never null) until destruction; idle, nothing received.
    explicit TRVRetriever(std::shared_ptr<TRVOwner> owner);
    // Cancels the request in flight; its callback never comes.
    ~TRVRetriever() override;
    TRVRetriever(const TRVRetriever&) = delete;
    TRVRetriever& operator=(const TRVRetriever&) = delete;

    // Ends the request in flight without a callback; keeps receivedData and processingTrack.
    void cancel() override;

    // Starts the request for the song (none allowed) and returns true; when it ends, callBack is
    // called on child through this thread's run loop. Cancels the request in flight first. false
    // when the loader cannot handle the request (nothing changed) or no connection could be made
    // (the request in flight is gone, the song copy stored).
    bool searchWithRequest(const platform::URLRequest& request, const std::shared_ptr<const TRVSong>& song,
                           TRVRetriever* child, Callback callBack);

    // The same with an operation of a derived controller, e.g. (..., this, &TFVistaController::updateNode).
    template <class Child>
    bool searchWithRequest(const platform::URLRequest& request, const std::shared_ptr<const TRVSong>& song,
                           Child* child,
                           void (Child::*callBack)(std::shared_ptr<const std::string>, std::shared_ptr<TRVSong>)) {
        static_assert(std::is_base_of_v<TRVRetriever, Child>, "the child must be a retriever");
        return searchWithRequest(request, song, static_cast<TRVRetriever*>(child), static_cast<Callback>(callBack));
    }

    // A new list of the three warning texts: simplified Chinese, traditional Chinese, English.
    static std::vector<std::string> warnningStrings();

    // The warning text in the wording of the current country code (read afresh).
    static std::string lyricsWatermarkWarningString();

protected:
    std::shared_ptr<platform::URLConnection> urlConnection;  // the request in flight; none when idle
    std::shared_ptr<std::string> receivedData;  // body of the current or last request; none before any and after a failure
    std::shared_ptr<TRVOwner> parent;           // the owner, held for the retriever's life
    TRVRetriever* child = nullptr;              // not owned: it must outlive its request (both plug-ins pass themselves)
    Callback childCallback = nullptr;
    std::shared_ptr<TRVSong> processingTrack;  // own copy of the song of the current or last request

    // The connection's events; a derived controller that reads a response's status or headers
    // overrides one and calls it.
    void didReceiveResponse(platform::URLConnection& connection, const platform::URLResponse& response) override;
    void didReceiveData(platform::URLConnection& connection, std::string_view data) override;
    void didFailWithError(platform::URLConnection& connection, const platform::URLError& error) override;
    void didFinishLoading(platform::URLConnection& connection) override;

private:
    void releaseConnection();
    void callBack(std::shared_ptr<const std::string> data);
};
