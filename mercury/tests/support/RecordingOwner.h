#pragma once

#include "trv/TRVOwner.h"
#include "trv/TRVSong.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// An owner that writes down the answers of a lyrics finder, in the order they come.
class RecordingOwner : public TRVOwner {
public:
    // One didFinishFinding and what the didFinishRecommending after it brought.
    struct Answer {
        std::optional<std::string> lyricsText;
        std::shared_ptr<TRVSong> song;
        std::shared_ptr<const TRVSongList> list;  // the finder's own list object
        TRVSongList candidates;                   // its entries when it arrived
        bool complete = false;                    // didFinishRecommending came
    };

    void didFinishFinding(const std::optional<std::string>& lyricsText, const std::shared_ptr<TRVSong>& song) override;
    void didFinishRecommending(const std::shared_ptr<const TRVSongList>& candidates,
                               const std::shared_ptr<TRVSong>& song) override;
    void recommenderDidFinishRecommending(TRVRecommending&, const std::shared_ptr<TRVRecommendNode>&) override;
    void updateRecommendCurrentCategory(const std::string&) override;
    void didFinishStrippingUrl(const std::optional<platform::URL>&, const std::shared_ptr<TRVSong>&) override;

    // Runs this thread's run loop until `count` complete answers have come, at most `limit`.
    bool waitForAnswers(size_t count, std::chrono::seconds limit = std::chrono::seconds(30)) const;

    std::vector<std::string> calls;  // callback names, in order
    std::vector<Answer> answers;
};
