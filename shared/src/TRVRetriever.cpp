#include "trv/TRVRetriever.h"

#include "platform/net/URLLoader.h"
#include "trv/TRVOwner.h"
#include "trv/TRVSong.h"

TRVRetriever::TRVRetriever(std::shared_ptr<TRVOwner> owner) : parent(std::move(owner)) {}

TRVRetriever::~TRVRetriever() {
    releaseConnection();
}

void TRVRetriever::cancel() {
    releaseConnection();
}

bool TRVRetriever::searchWithRequest(const platform::URLRequest& request, const std::shared_ptr<const TRVSong>& song,
                                     TRVRetriever* child, Callback callBack) {
    if (!platform::URLLoader::canHandleRequest(request)) return false;
    this->child = child;
    childCallback = callBack;
    cancel();
    processingTrack = song ? song->copy() : nullptr;
    urlConnection = platform::URLConnection::connectionWithRequest(request, *this);
    if (!urlConnection) return false;
    // A fresh buffer, not the old one emptied: a callback may still be reading the old body.
    receivedData = std::make_shared<std::string>();
    return true;
}

void TRVRetriever::didReceiveResponse(platform::URLConnection&, const platform::URLResponse&) {
    // Every response starts the body afresh: after a redirect only the last one's data counts.
    receivedData->clear();
}

void TRVRetriever::didReceiveData(platform::URLConnection&, std::string_view data) {
    receivedData->append(data);
}

void TRVRetriever::didFailWithError(platform::URLConnection&, const platform::URLError&) {
    releaseConnection();
    receivedData.reset();
    callBack(nullptr);
}

void TRVRetriever::didFinishLoading(platform::URLConnection&) {
    releaseConnection();
    callBack(receivedData);
}

void TRVRetriever::releaseConnection() {
    if (!urlConnection) return;
    urlConnection->cancel();
    urlConnection.reset();
}

// The callee gets its own references to the body and the song, so both outlive a next request
// started from inside the callback; nothing of this object is touched after the call.
void TRVRetriever::callBack(std::shared_ptr<const std::string> data) {
    if (!child || !childCallback) return;
    (child->*childCallback)(std::move(data), processingTrack);
}
