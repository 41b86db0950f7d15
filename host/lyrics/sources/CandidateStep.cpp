/*
 * Finds which candidate the shown text matches, once at construction, and from then on moves that
 * index round the list; with equal candidates the first match counts.
 */
#include "lyrics/sources/CandidateStep.h"

#include "lyrics/LrcText.h"
#include "trv/TRVLyrics.h"

namespace quillo::lyrics {
namespace {

// Whether the text shown is the candidate's, perhaps with the offset a user saved for it.
bool isShown(const std::string& candidate, const std::string& shown) {
    if (candidate == shown) return true;
    const auto lyrics = LrcText::timed(shown, LrcText::Origin::own);
    return lyrics && LrcText::rectified(candidate, lyrics->offset()) == shown;
}

}  // namespace

CandidateStep::CandidateStep(const std::vector<std::string>& texts, const std::string& shown) : count_(texts.size()) {
    for (size_t index = 0; index < texts.size() && !shown.empty(); ++index) {
        if (isShown(texts[index], shown)) {
            shown_ = index;
            break;
        }
    }
}

std::optional<size_t> CandidateStep::step(int step) {
    if (count_ == 0) return std::nullopt;
    const long size = static_cast<long>(count_);
    // With three candidates and none shown, step 1 goes from -1 to 0, and step -1 from 0 to -1,
    // which wraps to 2. Adding size is needed because % keeps the minus sign.
    const long from = shown_ ? static_cast<long>(*shown_) : (step > 0 ? -1 : 0);
    shown_ = static_cast<size_t>(((from + step) % size + size) % size);
    return shown_;
}

}  // namespace quillo::lyrics
