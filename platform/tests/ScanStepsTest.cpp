// A recipe of scanner steps: what it captures, and where it stops when a step fails.
#include "platform/text/ScanSteps.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::ScanStep;
using platform::Scanner;
using enum platform::ScanAction;

// Both fields are views into the scanned page, so the page must outlive the Link. A field whose
// capture was never reached stays empty.
struct Link {
    std::string_view address;
    std::string_view text;
};

// <a href="ADDRESS" ...>TEXT</a>, the attributes between passed over.
constexpr ScanStep<Link> linkSteps[] = {
    {skipTo, "<a href=\""}, {take, "<a href=\""}, {captureUpTo, "\"", &Link::address},
    {skipTo, ">"},          {take, ">"},          {captureUpTo, "</a>", &Link::text},
};

// In the first row the address begins at 10, after "x" and the nine bytes of the opening marker.
// The ">" is passed at 26 and "One" ends at 29, before "</a>". With no link, skipTo succeeds by
// running to the end at 10 and it is the take after it that fails.
TEST(ScanSteps, RunInOrderAndStopAtTheFirstThatFails) {
    const struct {
        const char* name;
        std::string page;
        bool read;
        std::string address;
        std::string text;
        size_t stoppedAt;  // the cursor afterwards
    } cases[] = {
        {"a whole link",                 "x<A HREF=\"/s/1\" class=\"c\">One</a>y", true,  "/s/1", "One", 29},
        {"no link",                      "plain text",                         false, "",     "",    10},
        {"a link at the cursor: nothing to skip", "<a href=\"/s/1\">One</a>",   false, "",     "",    0},
        {"an empty address",             "x<a href=\"\">One</a>",               false, "",     "",    10},
        {"the text runs to the end",     "x<a href=\"/s/2\">Two",               true,  "/s/2", "Two", 19},
        {"no text: the address is kept", "x<a href=\"/s/3\"></a>",              false, "/s/3", "",    16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scanner scanner(c.page);
        Link link;
        EXPECT_EQ(platform::runScanSteps<Link>(linkSteps, scanner, link), c.read);
        // Checked after failures too: a failing step ends the run but does not undo what earlier
        // steps captured.
        EXPECT_EQ(link.address, c.address);
        EXPECT_EQ(link.text, c.text);
        EXPECT_EQ(scanner.position(), c.stoppedAt);
    }
}

TEST(ScanSteps, ACaptureWithoutAFieldIsDropped) {
    // captureUpTo stops in front of its marker, so the comma has to be taken in between. Otherwise
    // the second capture would start at the comma, find nothing and fail.
    const ScanStep<Link> steps[] = {{captureUpTo, ","}, {take, ","}, {captureUpTo, ",", &Link::text}};
    Scanner scanner("first,second,third");
    Link link;
    ASSERT_TRUE(platform::runScanSteps<Link>(steps, scanner, link));
    EXPECT_EQ(link.address, "");
    EXPECT_EQ(link.text, "second");
}

}  // namespace
