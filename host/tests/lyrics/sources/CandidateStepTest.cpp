// n and p through a search's candidates, from the one on show.
#include "lyrics/sources/CandidateStep.h"

#include <gtest/gtest.h>

namespace {

using quillo::lyrics::CandidateStep;

// Nine "[" at least, as the parser wants.
std::string lrc(const std::string& first) {
    // Four header tags and five timed lines make exactly nine "[", so taking one line away would
    // drop the text below what the parser wants. Two texts made here differ in their first timed
    // line alone, which is enough to tell the candidates apart.
    return "[ti:t]\n[ar:a]\n[al:b]\n[by:c]\n[00:01.00]" + first + "\n[00:02.00]two\n[00:03.00]three\n[00:04.00]four\n"
           "[00:05.00]five\n";
}

TEST(CandidateStep, StepsRoundFromTheOneShown) {
    const std::vector<std::string> texts = {lrc("first"), lrc("second"), lrc("third")};
    const struct {
        const char* what;
        std::string shown;
        std::optional<size_t> found;     // the candidate on show before any step
        std::vector<int> steps;
        std::vector<size_t> indices;     // after each step
    } cases[] = {
        {"the first shown: n goes to the second",   texts[0], 0, {1, 1, 1},   {1, 2, 0}},
        {"the second shown: p goes to the first",   texts[1], 1, {-1, -1},    {0, 2}},
        {"the last shown: n goes round",            texts[2], 2, {1},         {0}},
        {"with the offset a save wrote",            "[offset:300]\n" + texts[1], 1, {1}, {2}},
        {"none of them shown: n the first",         lrc("other"), std::nullopt, {1, 1}, {0, 1}},
        {"none of them shown: p the last",          "",       std::nullopt, {-1},      {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The shown text is looked up among the candidates by its words, not its header: with
        // "[offset:300]" in front of texts[1] the start is still index 1.
        CandidateStep step(texts, c.shown);
        EXPECT_EQ(step.count(), 3u);
        EXPECT_EQ(step.shown(), c.found);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            // Steps wrap at both ends: from 1, two steps of -1 give 0 and then 2. With no
            // candidate shown, +1 enters at index 0 and -1 at the last index, 2.
            EXPECT_EQ(step.step(c.steps[i]), c.indices[i]) << "step " << i;
            EXPECT_EQ(step.shown(), c.indices[i]);
        }
    }
}

TEST(CandidateStep, WithoutCandidatesNothingIsShown) {
    // An empty list leaves nothing to wrap round, so a step has to give nullopt instead of an
    // index.
    CandidateStep step({}, lrc("first"));
    EXPECT_EQ(step.count(), 0u);
    EXPECT_EQ(step.step(1), std::nullopt);
    EXPECT_EQ(step.shown(), std::nullopt);
}

}  // namespace
