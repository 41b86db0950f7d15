/*
 * Pairs the finder's two callbacks: didFinishFinding opens an answer and the next
 * didFinishRecommending completes the last one. The other callbacks leave only their names in
 * `calls`. Nothing here locks, so callbacks must come on the thread whose run loop waitForAnswers
 * drives.
 */
#include "RecordingOwner.h"

#include "platform/net/RunLoop.h"

void RecordingOwner::didFinishFinding(const std::optional<std::string>& lyricsText,
                                      const std::shared_ptr<TRVSong>& song) {
    calls.push_back("didFinishFinding");
    answers.push_back({lyricsText, song, nullptr, {}, false});
}

void RecordingOwner::didFinishRecommending(const std::shared_ptr<const TRVSongList>& candidates,
                                           const std::shared_ptr<TRVSong>& song) {
    calls.push_back("didFinishRecommending");
    // Without its didFinishFinding it makes an answer of its own; `calls` shows the fault.
    if (answers.empty() || answers.back().complete) answers.push_back({std::nullopt, song, nullptr, {}, false});
    // Taken after the push_back above, which may move the entries and would leave an earlier
    // reference dangling.
    Answer& answer = answers.back();
    answer.list = candidates;
    // A null list leaves the copy empty; only `list` tells it from an empty one.
    if (candidates) answer.candidates = *candidates;
    answer.complete = true;
}

void RecordingOwner::recommenderDidFinishRecommending(TRVRecommending&, const std::shared_ptr<TRVRecommendNode>&) {
    calls.push_back("recommenderDidFinishRecommending");
}

void RecordingOwner::updateRecommendCurrentCategory(const std::string&) {
    calls.push_back("updateRecommendCurrentCategory");
}

void RecordingOwner::didFinishStrippingUrl(const std::optional<platform::URL>&, const std::shared_ptr<TRVSong>&) {
    calls.push_back("didFinishStrippingUrl");
}

bool RecordingOwner::waitForAnswers(size_t count, std::chrono::seconds limit) const {
    const auto complete = [&] {
        size_t done = 0;
        // Two findings with one recommendation count as 1, so waiting for 2 goes on.
        for (const Answer& answer : answers) done += answer.complete ? 1 : 0;
        return done >= count;
    };
    return platform::RunLoop::current()->runUntil(complete, std::chrono::steady_clock::now() + limit);
}
