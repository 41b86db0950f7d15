#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quillo::lyrics {

// Which of a search's candidates is shown, for n and p in every view: a step goes round the
// list from the one on show, so the first step from lyrics that are a candidate shows another.
class CandidateStep {
public:
    // The candidates' lyrics texts in their order, and the text on show: the candidate it is
    // (the same text, or the same but for the offset tag a save wrote), if any.
    CandidateStep(const std::vector<std::string>& texts, const std::string& shown);

    size_t count() const { return count_; }
    // The candidate on show, none when the lyrics shown are none of them.
    std::optional<size_t> shown() const { return shown_; }
    // Shows the candidate `step` (1 the next, -1 the previous) from the one on show, round and
    // round; from none, the first or the last. Its index; none when there are no candidates.
    std::optional<size_t> step(int step);

private:
    size_t count_;
    std::optional<size_t> shown_;
};

}  // namespace quillo::lyrics
