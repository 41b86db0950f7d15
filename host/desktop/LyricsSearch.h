#pragma once

#include "trv/TRVOwner.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillo {
class FinderLookup;
}

namespace quillo::desktop {

// One lyrics search on the lyrics site through the Mercury plug-in, answered on the window's
// thread without blocking it; dropping it cancels it.
class LyricsSearch {
public:
    // A song of the site whose lyrics parsed, as the search found it.
    struct Candidate {
        std::string title;
        std::string artist;
        std::string text;
    };
    struct Found {
        std::optional<std::string> text;  // the LRC text found for the song itself
        std::string failure;              // when there is none: why, in words for the state line
        std::vector<Candidate> candidates;
    };
    using Answer = std::function<void(Found found)>;

    // The candidates of the list that have lyrics text, in its order.
    static std::vector<Candidate> candidatesOf(const TRVSongList& songs);

    LyricsSearch();
    ~LyricsSearch();
    LyricsSearch(const LyricsSearch&) = delete;
    LyricsSearch& operator=(const LyricsSearch&) = delete;

    // Starts the search; the answer comes once, later (also when it could not start).
    void find(const std::string& title, const std::string& artist, Answer answer);
    bool answered() const { return state_->answered; }

private:
    struct State {
        Answer answer;
        bool answered = false;
        void tell(Found found);
    };

    std::shared_ptr<State> state_ = std::make_shared<State>();  // what answers that come late look at
    std::unique_ptr<FinderLookup> finder_;
};

}  // namespace quillo::desktop
