#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class TRVFinding;

namespace quillo::desktop {

// One lyrics search on the lyrics site through the Mercury plug-in, answered on the window's
// thread without blocking it.
class LyricsSearch {
public:
    // The LRC text found, or none with the failure in words for the state line.
    using Answer = std::function<void(std::optional<std::string> text, const std::string& failure)>;

    LyricsSearch();
    ~LyricsSearch();
    LyricsSearch(const LyricsSearch&) = delete;
    LyricsSearch& operator=(const LyricsSearch&) = delete;

    // Starts the search; the answer comes once, later (also when it could not start).
    void find(const std::string& title, const std::string& artist, Answer answer);
    bool answered() const { return answered_; }

private:
    class Owner;
    void answer(std::optional<std::string> text, const std::string& failure);
    static gboolean timedOut(gpointer self);

    std::shared_ptr<Owner> owner_;
    std::shared_ptr<TRVFinding> finder_;
    Answer answer_;
    std::string song_;
    guint timeout_ = 0;
    bool answered_ = false;
};

}  // namespace quillo::desktop
