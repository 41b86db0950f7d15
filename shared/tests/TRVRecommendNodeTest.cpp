/*
 * Exercises a tree of nodes, where a node holds a song, a list of children and a reference to its
 * parent. The cases build small trees with the node helper and nodeWithSong, then check what
 * adding, copying, describing and destroying nodes does to the links. Songs go in as copies while
 * the getter hands out the stored one, and a child list already handed out is not touched by later
 * additions. The last case reads a node on one thread while a second thread replaces its song and
 * children.
 */
#include "trv/TRVRecommendNode.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/image/Image.h"
#include "platform/log/SystemLog.h"
#include "trv/TRVSong.h"

namespace {

// Two calls with the same arguments give distinct nodes whose songs are equal, which the
// containsChild cases rely on. Passing std::nullopt makes a song without an artist; leaving the
// argument out gives "Jay".
std::shared_ptr<TRVRecommendNode> node(std::string title, std::optional<std::string> artist = "Jay") {
    return TRVRecommendNode::nodeWithSong(TRVSong::songWithTitle(std::move(title), std::move(artist), std::nullopt));
}

TEST(TRVRecommendNode, NodeWithoutSongCarriesTheApplicationsSong) {
    const auto root = TRVRecommendNode::nodeWithSong(nullptr);
    ASSERT_TRUE(root->song());
    EXPECT_EQ(root->song()->name(), "Quillo");
    EXPECT_EQ(root->song()->artist(), "Tervan");
    EXPECT_FALSE(root->song()->album());
    EXPECT_FALSE(root->parent());
    // Even without children the list pointer is set, so callers may dereference it without a null
    // test.
    ASSERT_TRUE(root->children());
    EXPECT_TRUE(root->children()->empty());
    EXPECT_FALSE(root->hasChild());
    EXPECT_EQ(root->numberOfchildren(), 0u);
    EXPECT_FALSE(root->childAtIndex(0));
}

TEST(TRVRecommendNode, AddChildAppendsAndNamesTheParent) {
    const auto root = TRVRecommendNode::nodeWithSong(nullptr);
    const auto first = node("Far Away"), second = node("Nocturne");
    root->addChild(first);
    const auto before = root->children();
    root->addChild(second);
    root->addChild(second);  // no duplicate test in addChild

    EXPECT_EQ(before->size(), 1u);  // a list once returned stays as it was
    EXPECT_EQ(*root->children(), (TRVRecommendNodeList{first, second, second}));
    EXPECT_EQ(second->parent(), root);
    EXPECT_TRUE(root->hasChild());
    // With the second child added twice the list has three entries: index 2 is the repeated node,
    // 3 is one past the end, and UINT32_MAX catches index arithmetic that wraps round.
    const struct {
        uint32_t index;
        std::shared_ptr<TRVRecommendNode> expected;
    } cases[] = {{0, first}, {2, second}, {3, nullptr}, {UINT32_MAX, nullptr}};
    for (const auto& c : cases) EXPECT_EQ(root->childAtIndex(c.index), c.expected) << c.index;
}

TEST(TRVRecommendNode, ContainsChildComparesSongsNotNodes) {
    const auto region = TRVRecommendNode::nodeWithSong(TRVSong::songWithTitle("Western"));
    const auto existing = node("Far Away");
    // A child that does not match goes in first, so the search has to look beyond the first entry.
    region->addChild(node("Nocturne"));
    region->addChild(existing);
    const struct {
        const char* label;
        std::shared_ptr<TRVRecommendNode> probe;
        bool expected;
    } cases[] = {
        {"the same node",              existing,                       true},
        {"another node, equal song",   node("Far Away"),               true},
        {"same title, other artist",   node("Far Away", "Lin"),        false},
        {"same title, no artist",      node("Far Away", std::nullopt), false},
        {"unknown title",              node("Rainbow"),                false},
    };
    for (const auto& c : cases) EXPECT_EQ(region->containsChild(*c.probe), c.expected) << c.label;
    EXPECT_FALSE(TRVRecommendNode::nodeWithSong(nullptr)->containsChild(*existing));
}

TEST(TRVRecommendNode, KeepsACopyOfTheSongItIsGiven) {
    const auto mine = TRVSong::songWithTitle("Far Away", "Jay", std::nullopt);
    const auto made = TRVRecommendNode::nodeWithSong(mine);
    mine->setName("changed by the caller");
    EXPECT_EQ(made->song()->name(), "Far Away");

    // The setter has to copy as well: the name changed above arrives with this call, but the
    // artist set on the next line must not.
    made->setSong(mine);
    mine->setArtist("changed again");
    EXPECT_EQ(made->song()->name(), "changed by the caller");
    EXPECT_EQ(made->song()->artist(), "Jay");

    // The getter gives the stored song: setting its artwork sets the node's.
    made->song()->setArtwork(platform::Image::fromRGBA(1, 1, {1, 2, 3, 255}));
    EXPECT_TRUE(made->song()->hasArtworks());
}

TEST(TRVRecommendNode, CopySharesChildrenAndParentInAListOfItsOwn) {
    const auto root = TRVRecommendNode::nodeWithSong(nullptr);
    const auto region = node("Western", std::nullopt);
    root->addChild(region);
    const auto song = node("Far Away");
    region->addChild(song);

    const auto copy = region->copy();
    // The song is duplicated, whereas the parent and the child nodes are the same objects in both.
    EXPECT_NE(copy->song(), region->song());
    EXPECT_EQ(copy->song()->name(), "Western");
    EXPECT_EQ(copy->parent(), root);
    EXPECT_EQ(*copy->children(), *region->children());

    copy->addChild(node("Nocturne"));
    EXPECT_EQ(copy->numberOfchildren(), 2u);
    EXPECT_EQ(region->numberOfchildren(), 1u);
    // Copying does not adopt the children: a shared child still names the original node as its
    // parent.
    EXPECT_EQ(song->parent(), region);
}

TEST(TRVRecommendNode, ParentReferenceKeepsNothingAlive) {
    const auto child = node("Far Away");
    // A weak pointer lets the test watch the parent die without keeping it alive itself.
    std::weak_ptr<TRVRecommendNode> gone;
    {
        const auto parent = TRVRecommendNode::nodeWithSong(nullptr);
        parent->addChild(child);
        gone = parent;
    }
    EXPECT_TRUE(gone.expired());
    EXPECT_FALSE(child->parent());
}

TEST(TRVRecommendNode, DescribeListsTheTreeDepthFirst) {
    const auto root = TRVRecommendNode::nodeWithSong(nullptr);
    for (const char* region : {"Mainland", "Western"}) {
        const auto regionNode = node(region, std::nullopt);
        root->addChild(regionNode);
        for (const char* suffix : {" one", " two"}) regionNode->addChild(node(region + std::string(suffix)));
    }

    // The capture has to exist before describe() runs, since it collects what is logged from then
    // on.
    platform::SystemLog::Capture capture;
    root->describe();
    // Regions have no artist, so their artist line is missing. A node's own lines precede its
    // children's, and the Mainland subtree ends before Western begins.
    const std::vector<std::string> expected = {
        "[Song.name] [Quillo]",        "[Song.artist] [Tervan]",
        "[Song.name] [Mainland]",
        "[Song.name] [Mainland one]",  "[Song.artist] [Jay]",
        "[Song.name] [Mainland two]",  "[Song.artist] [Jay]",
        "[Song.name] [Western]",
        "[Song.name] [Western one]",   "[Song.artist] [Jay]",
        "[Song.name] [Western two]",   "[Song.artist] [Jay]",
    };
    EXPECT_EQ(capture.lines(), expected);
}

TEST(TRVRecommendNode, SongAndChildrenReadWhileAnotherThreadSetsThem) {
    const auto shared = node("Far Away"), child = node("Nocturne");
    const auto songs = {TRVSong::songWithTitle("one"), TRVSong::songWithTitle("two")};
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 5000; ++i) {
            shared->setSong(*(songs.begin() + i % 2));
            // The list length cycles through 0, 1 and 2, which is why the reader accepts at most
            // two children.
            shared->setChildren(TRVRecommendNodeList(i % 3, child));
        }
        done = true;
    });
    while (!done) {
        const auto name = shared->song()->name();
        // "Far Away" stays a valid answer until the writer's first setSong takes effect.
        ASSERT_TRUE(name == "one" || name == "two" || name == "Far Away");
        EXPECT_LE(shared->children()->size(), 2u);
    }
    writer.join();
}

}  // namespace
