/*
 * Runs the plug-in loader against real bundles on disk, each a directory holding a manifest and a
 * shared object. The first tests cover finding and refusing bundles: the reason given for a broken
 * one, the scan of a directory, the lookup by name and the search order. The later ones load the
 * two test bundles and check that they share the host's singletons, cookies and library, answer
 * through the run loop and follow the language setting. Those tests expect the finder first and
 * the recommender second, and read the plug-ins' answers from a recording owner.
 */
#include "plugins/loader/PlugInLoader.h"

#include "LoopbackServer.h"
#include "TestProbe.h"
#include "platform/net/RunLoop.h"
#include "platform/net/URLLoader.h"
#include "platform/settings/UserDefaults.h"
#include "trv/TRVFinding.h"
#include "trv/TRVRecommendNode.h"
#include "trv/TRVRecommending.h"
#include "trv/TRVSense.h"
#include "trv/TRVSong.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using quillo::PlugInLoader;

// Set by the build. The directory must hold just the two test bundles, since tests assert two
// plug-ins and no failures.
const fs::path kTestPlugins = QUILLO_TEST_PLUGIN_DIR;

// Writes down every callback with what it was given.
class RecordingOwner : public TRVOwner {
public:
    // Arguments are flattened into one string per call, so a single vector comparison checks both
    // the order and the content of the callbacks.
    void didFinishFinding(const std::optional<std::string>& lyricsText, const std::shared_ptr<TRVSong>& song) override {
        calls.push_back("didFinishFinding " + lyricsText.value_or("none") + " " + name(song));
    }
    void didFinishRecommending(const std::shared_ptr<const TRVSongList>& candidates,
                               const std::shared_ptr<TRVSong>& song) override {
        calls.push_back("didFinishRecommending " + std::to_string(candidates->size()) + " " + name(song));
    }
    // A null root is written as "none", while a root without a song gives "no-song".
    void recommenderDidFinishRecommending(TRVRecommending& recommender,
                                          const std::shared_ptr<TRVRecommendNode>& root) override {
        calls.push_back("recommenderDidFinishRecommending " + recommender.identifier() + " " +
                        (root ? name(root->song()) : "none"));
    }
    void updateRecommendCurrentCategory(const std::string& category) override {
        calls.push_back("updateRecommendCurrentCategory " + category);
    }
    // The song itself is kept too, because the text shows only its name and a test needs its URL.
    void didFinishStrippingUrl(const std::optional<platform::URL>& url, const std::shared_ptr<TRVSong>& song) override {
        calls.push_back("didFinishStrippingUrl " + (url ? url->absoluteString() : "none") + " " + name(song));
        strippedSong = song;
    }

    // In order of arrival. Its size is also what the run loop test waits on.
    std::vector<std::string> calls;
    std::shared_ptr<TRVSong> strippedSong;

private:
    // A null song and a song without a name get different words, so that a failed comparison tells
    // them apart.
    static std::string name(const std::shared_ptr<TRVSong>& song) {
        return song ? song->name().value_or("untitled") : "no-song";
    }
};

// Gives each test an empty directory and an owner with no calls yet; gtest builds a new fixture
// object for every test.
class PluginLoader : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep test processes running side by side out of each
        // other's directories.
        root_ = fs::temp_directory_path() / ("plugin-loader-" + std::to_string(::getpid()) + "-" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before TearDown may have left a directory of the same name.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override {
        fs::remove_all(root_);
        // The defaults are shared by the whole process, so a language set in one test would
        // otherwise reach the next.
        platform::UserDefaults::standard().reset();
    }

    // A bundle directory made of a manifest text and a shared object copied from elsewhere.
    fs::path makeBundle(const std::string& name, const std::string& manifest, const fs::path& sharedObject) const {
        const fs::path bundle = root_ / (name + ".plugin");
        fs::create_directories(bundle);
        // An empty manifest text means no manifest file at all, which is how the "no manifest"
        // case is made.
        if (!manifest.empty()) std::ofstream(bundle / "manifest.json") << manifest;
        // The copy takes the bundle's name, whatever the source was called: text.so becomes
        // Text.plugin/Text.so, matching what manifestFor writes. An empty path leaves the object
        // out.
        if (!sharedObject.empty()) fs::copy_file(sharedObject, bundle / (name + ".so"));
        return bundle;
    }
    // For "X" and "Text" this gives {"principalClass": "X", "executable": "Text.so"}. Nothing is
    // escaped, so neither argument may hold a quote or a backslash.
    static std::string manifestFor(const std::string& principalClass, const std::string& name) {
        return R"({"principalClass": ")" + principalClass + R"(", "executable": ")" + name + R"(.so"})";
    }

    std::vector<quillo::LoadedPlugIn> loadTestBundles() {
        auto loading = PlugInLoader::loadAll({kTestPlugins}, owner);
        // The streamed reason is evaluated only when the expectation fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(loading.failures.empty()) << loading.failures.front().reason;
        // A member of a local is not moved implicitly on return; without std::move the vector
        // would be copied.
        return std::move(loading.plugIns);
    }

    fs::path root_;
    std::shared_ptr<RecordingOwner> owner = std::make_shared<RecordingOwner>();
};

// The cases follow a load from step to step: the directory, the manifest, its JSON, opening the
// object, finding the entry point, and the entry point accepting the class. Each bundle is sound
// up to the step it is meant to fail at.
TEST_F(PluginLoader, RefusesBrokenBundlesWithAClearReason) {
    const fs::path textFile = root_ / "text.so";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // makeBundle copies it.
    std::ofstream(textFile) << "not a shared object\n";
    struct Case {
        const char* what;
        fs::path bundle;
        // Fragments that must each occur somewhere in the reason; the rest, such as paths and the
        // dynamic linker's wording, may vary.
        std::vector<std::string> reasonParts;
    } cases[] = {
        {"missing bundle",      root_ / "Missing.plugin",                                        {"no such directory"}},
        {"no manifest",         makeBundle("Bare", "", {}),                                       {"no manifest.json"}},
        {"broken manifest",     makeBundle("Broken", "{\"principalClass\":", {}),                 {"manifest.json is not valid JSON"}},
        {"not a shared object", makeBundle("Text", manifestFor("X", "Text"), textFile),           {"cannot open its shared object: ", "Text.so"}},
        {"foreign object",      makeBundle("Foreign", manifestFor("X", "Foreign"), QUILLO_TEST_FOREIGN_OBJECT),
                                {"not a Quillo plug-in: its shared object has no TRVPlugInCreate", "undefined symbol"}},
        {"other class",         makeBundle("Renamed", manifestFor("LFMercuryController", "Renamed"),
                                           kTestPlugins / "TestFinder.plugin" / "TestFinder.so"),
                                {"its entry point made no plug-in: the bundle makes TestFinderController, not LFMercuryController"}},
    };
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_FALSE(PlugInLoader::load(c.bundle, owner, reason)) << c.what;
        for (const auto& part : c.reasonParts) EXPECT_NE(reason.find(part), std::string::npos) << c.what << ": " << reason;
    }
}

TEST_F(PluginLoader, LoadsTheGoodBundlesOfADirectoryAndReportsTheOthers) {
    // The good bundles are copied so that a broken one can be put beside them without touching the
    // shared test directory.
    for (const char* name : {"TestFinder", "TestRecommender"}) {
        fs::copy(kTestPlugins / (std::string(name) + ".plugin"), root_ / (std::string(name) + ".plugin"),
                 fs::copy_options::recursive);
    }
    // An array that is never closed, so the manifest exists but does not parse.
    makeBundle("Broken", "[", {});
    // A plain file among the bundles must be passed over in silence: it is neither loaded nor
    // counted in the single failure expected below.
    std::ofstream(root_ / "README") << "not a bundle";

    // The missing directory comes first, to show that the scan moves on to the first one that
    // exists.
    const auto loading = PlugInLoader::loadAll({root_ / "absent", root_}, owner);
    EXPECT_EQ(loading.directory, root_);
    ASSERT_EQ(loading.plugIns.size(), 2u);
    EXPECT_EQ(loading.plugIns[0].plugIn->identifier(), "TestFinder");
    EXPECT_EQ(loading.plugIns[1].plugIn->identifier(), "TestRecommender");
    ASSERT_EQ(loading.failures.size(), 1u);
    EXPECT_EQ(loading.failures[0].bundlePath, root_ / "Broken.plugin");
}

// With no directory to scan, the error lists the places tried, in the order given and separated by
// spaces.
TEST_F(PluginLoader, ReportsWhereItLookedWhenNoDirectoryExists) {
    const auto loading = PlugInLoader::loadAll({root_ / "one", root_ / "two"}, owner);
    EXPECT_TRUE(loading.plugIns.empty());
    EXPECT_EQ(loading.error, "no plug-in directory; looked in " + (root_ / "one").string() + " " + (root_ / "two").string());
}

TEST_F(PluginLoader, LoadsOneNamedBundleAsTheInterfaceAskedFor) {
    // Only the directory is renamed; the plug-in inside still identifies itself as
    // TestRecommender. The last table uses this to have "Renamed" refused.
    fs::copy(kTestPlugins / "TestRecommender.plugin", root_ / "Renamed.plugin", fs::copy_options::recursive);
    const std::vector<fs::path> testPlugins = {root_ / "absent", kTestPlugins};
    std::string reason;
    const auto loaded = PlugInLoader::loadNamed(testPlugins, "TestFinder", owner, reason);
    ASSERT_TRUE(loaded) << reason;
    EXPECT_EQ(loaded->bundle->bundlePath(), kTestPlugins / "TestFinder.plugin");
    // Asks for an interface as well as a name; the bundle must satisfy both, as the refusals below
    // show.
    const auto recommender = PlugInLoader::loadNamedAs<TRVRecommending>(testPlugins, "TestRecommender", owner, reason);
    ASSERT_TRUE(recommender) << reason;
    EXPECT_EQ(recommender->identifier(), "TestRecommender");

    struct Case {
        const char* what;
        std::vector<fs::path> directories;
        const char* name;
        // The expected beginning of the reason. The "Absent" case stops after the colon, leaving
        // the detail open.
        std::string reason;
    } cases[] = {
        {"no such bundle", testPlugins, "Absent", "cannot load " + (kTestPlugins / "Absent.plugin").string() + ": "},
        {"a finder asked for as a recommender", testPlugins, "TestFinder",
         (kTestPlugins / "TestFinder.plugin").string() + " holds no TestFinder plug-in of the kind needed"},
        {"an identifier other than the bundle's name", {root_}, "Renamed",
         (root_ / "Renamed.plugin").string() + " holds no Renamed plug-in of the kind needed"},
        {"no directory", {root_ / "absent"}, "TestRecommender", "no plug-in directory; looked in " + (root_ / "absent").string()},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(PlugInLoader::loadNamedAs<TRVRecommending>(c.directories, c.name, owner, why)) << c.what;
        // A search by rfind from position 0 can match only at the start, so 0 means "begins with"
        // and a mismatch gives npos.
        EXPECT_EQ(why.rfind(c.reason, 0), 0u) << c.what << ": " << why;
    }
}

TEST_F(PluginLoader, LooksBesideTheExecutableUnlessADirectoryIsGiven) {
    // A given directory replaces the whole search list rather than being put in front of it.
    EXPECT_EQ(PlugInLoader::searchDirectories(root_), std::vector<fs::path>{root_});
    const auto directories = PlugInLoader::searchDirectories(std::nullopt);
    ASSERT_FALSE(directories.empty());
    // Tests live in build/tests, the host in build/bin: both find build/plugins.
    EXPECT_EQ(directories.front(), (fs::path(QUILLO_TEST_PLUGIN_DIR).parent_path() / "plugins").lexically_normal());
    // The installed plug-ins come last, so a build tree's own are preferred when both exist.
    EXPECT_EQ(directories.back(), fs::path(QUILLO_INSTALL_PLUGIN_DIR).lexically_normal());
}

TEST_F(PluginLoader, BothBundlesShareTheProcessWideObjects) {
    const auto plugIns = loadTestBundles();
    ASSERT_EQ(plugIns.size(), 2u);
    // The plug-ins also implement TestProbe, which lets the test see which objects code inside
    // each bundle reaches.
    const auto* finder = dynamic_cast<const TestProbe*>(plugIns[0].plugIn.get());
    const auto* recommender = dynamic_cast<const TestProbe*>(plugIns[1].plugIn.get());
    ASSERT_TRUE(finder && recommender);
    // Comparing addresses is the point: a bundle with its own copy of the library would have a
    // second instance that otherwise behaves the same.
    EXPECT_EQ(finder->sense(), &TRVSense::sharedInstance());
    EXPECT_EQ(recommender->sense(), &TRVSense::sharedInstance());

    platform::testing::LoopbackServer server;
    server.server().Get("/set", [](const auto&, auto& response) {
        response.set_header("Set-Cookie", "session=shared-by-all; Path=/");
        response.set_content("set", "text/plain");
    });
    server.server().Get("/echo", [](const httplib::Request& request, auto& response) {
        response.set_content(request.get_header_value("Cookie"), "text/plain");
    });
    server.start();
    // The order matters: the finder's fetch stores the cookie, and the recommender and then the
    // host must send it back, which they can only do from one common cookie store.
    ASSERT_EQ(finder->fetch(*platform::URL::parse(server.url("/set"))), "set");
    EXPECT_EQ(recommender->fetch(*platform::URL::parse(server.url("/echo"))), "session=shared-by-all");
    EXPECT_EQ(platform::URLLoader::dataWithContentsOfURL(*platform::URL::parse(server.url("/echo"))),
              "session=shared-by-all");
}

// Each bundle defines its entry point and reaches the shared library's symbols in the one
// libquillo.so.0 of the process, never a copy of its own.
TEST_F(PluginLoader, EachBundleLinksTheOneSharedLibrary) {
    // Must outlive the loop below, since RTLD_NOLOAD finds only objects that are still loaded.
    const auto plugIns = loadTestBundles();
    ASSERT_EQ(plugIns.size(), 2u);
    // Names the file an address was loaded from. A symbol that was not found gives a null address
    // and so an empty path, which fails the comparison.
    const auto fileOf = [](void* address) {
        Dl_info info{};
        return ::dladdr(address, &info) != 0 && info.dli_fname ? std::filesystem::path(info.dli_fname) : std::filesystem::path();
    };
    for (const auto& loaded : plugIns) {
        // A handle's lookup covers the bundle and its dependencies, the bundle first.
        void* handle = ::dlopen(loaded.bundle->executablePath().c_str(), RTLD_NOW | RTLD_NOLOAD);
        ASSERT_TRUE(handle) << loaded.bundle->executablePath();
        EXPECT_EQ(fileOf(::dlsym(handle, "TRVPlugInCreate")), loaded.bundle->executablePath());
        // The last two are the mangled names of TRVSense::sharedInstance() and TRVSong::copy()
        // const; a change to either signature changes the string needed here.
        for (const char* symbol : {"TRVPlugInName", "TRVPlugInVersion", "TRVPlugInDescription", "TRV_SONG_KEY_NAME",
                                   "TRV_LYRICS_TUPLE_SCALING", "TRV_LYRICS_TUPLE_PADDING",
                                   "_ZN8TRVSense14sharedInstanceEv", "_ZNK7TRVSong4copyEv"}) {
            EXPECT_EQ(fileOf(::dlsym(handle, symbol)).filename(), "libquillo.so.0") << loaded.bundle->name() << ": " << symbol;
        }
        ::dlclose(handle);  // drops only the reference taken here
    }
}

TEST_F(PluginLoader, ALoadedPlugInAnswersThroughTheHostsRunLoop) {
    const auto plugIns = loadTestBundles();
    ASSERT_EQ(plugIns.size(), 2u);
    auto finder = std::dynamic_pointer_cast<TRVFinding>(plugIns[0].plugIn);
    auto recommender = std::dynamic_pointer_cast<TRVRecommending>(plugIns[1].plugIn);
    ASSERT_TRUE(finder && recommender);

    platform::testing::LoopbackServer server;
    server.server().Get("/lyrics", [](const auto&, auto& response) { response.set_content("[00:01.00]la", "text/plain"); });
    server.server().Get("/address", [&](const auto&, auto& response) {
        response.set_content(server.url("/song.mp3"), "text/plain");
    });
    server.start();

    // The count is the total since the test began, not the number of further calls. Running out of
    // time fails nothing here; the missing calls show up in the comparison of the whole list.
    const auto runUntilCalls = [&](size_t count) {
        platform::RunLoop::current()->runUntil([&] { return owner->calls.size() >= count; },
                                               std::chrono::steady_clock::now() + 20s);
    };
    auto song = TRVSong::songWithTitle(std::string("Song"), std::string("Artist"), std::nullopt);
    song->setUrl(platform::URL::parse(server.url("/lyrics")));
    ASSERT_TRUE(finder->find(song));
    EXPECT_TRUE(owner->calls.empty()) << "answers come from the run loop, not from find()";
    // One find() leads to two callbacks, the lyrics and then the candidates.
    runUntilCalls(2);

    // The URL is changed only after both answers are in, as the same song object is used for the
    // second request.
    song->setUrl(platform::URL::parse(server.url("/address")));
    ASSERT_TRUE(recommender->urlForSong(song));
    runUntilCalls(3);
    // The loop is not run again after this, so both of its callbacks must have arrived by the time
    // refresh() returns.
    ASSERT_TRUE(recommender->refresh());

    EXPECT_EQ(owner->calls, (std::vector<std::string>{
        "didFinishFinding [00:01.00]la Song",
        "didFinishRecommending 1 Song",
        "didFinishStrippingUrl " + server.url("/song.mp3") + " Song",
        "updateRecommendCurrentCategory Test Recommender",
        "recommenderDidFinishRecommending TestRecommender Quillo",
    }));
    // The answer comes on another song object: it has the same name and the URL read from
    // /address, while the host's song keeps the one it was given.
    ASSERT_TRUE(owner->strippedSong);
    EXPECT_EQ(owner->strippedSong->url(), platform::URL::parse(server.url("/song.mp3")));
    EXPECT_EQ(song->url(), platform::URL::parse(server.url("/address"))) << "the host's song is not changed";
}

TEST_F(PluginLoader, NamesThemselvesInTheUsersLanguage) {
    struct Case {
        // In order of preference. French has no translation, so {"fr", "zh-Hans"} gives Chinese,
        // and German alone falls back to English.
        std::vector<std::string> languages;
        const char* finderName;
        const char* finderDescription;
        const char* recommenderDescription;
    } cases[] = {
        {{"zh-Hans"},      "测试查找器", "在测试服务器上查找歌词",       "推荐一首测试歌曲"},
        {{"en"},           "Test Finder", "Finds lyrics on a test server", "Recommends one test song"},
        {{"fr", "zh-Hans"}, "测试查找器", "在测试服务器上查找歌词",       "推荐一首测试歌曲"},
        {{"de"},           "Test Finder", "Finds lyrics on a test server", "Recommends one test song"},
    };
    // Loaded once, before any language is set, so the names have to be looked up at each call and
    // not fixed at load time.
    const auto plugIns = loadTestBundles();
    ASSERT_EQ(plugIns.size(), 2u);
    for (const auto& c : cases) {
        platform::UserDefaults::standard().set("AppleLanguages", c.languages);
        EXPECT_EQ(plugIns[0].plugIn->name(), c.finderName) << c.languages.front();
        EXPECT_EQ(plugIns[0].plugIn->description(), c.finderDescription) << c.languages.front();
        EXPECT_EQ(plugIns[1].plugIn->description(), c.recommenderDescription) << c.languages.front();
        EXPECT_EQ(plugIns[0].plugIn->version(), "20240101");
    }
}

}  // namespace
