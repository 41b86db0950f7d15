/*
 * Runs whole lookups over HTTPS against a loopback server, once with its certificate unknown to
 * the client and once with it trusted. SetUp registers the route, starts the server, points the
 * client's base URL at it and writes the certificate to a file. A test then decides whether to
 * name that file in the environment before lookUp creates a controller and waits for its answer.
 * The route handler leaves the request's headers in the fixture for the test to compare.
 */
#include "LFLrclibController.h"

#include "LoopbackServer.h"
#include "RecordingOwner.h"
#include "platform/settings/UserDefaults.h"
#include "trv/TRVSong.h"

#include <openssl/pem.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace {

using platform::testing::LoopbackServer;

const std::string kRecord = R"({"id":3,"trackName":"Northbound Train","artistName":"Ada Stone","albumName":null,
  "duration":215.0,"instrumental":false,"plainLyrics":"Steel and steam","syncedLyrics":null})";

// The database over HTTPS on loopback, with a certificate made for this test; the client trusts
// it only when SSL_CERT_FILE names it.
class LrclibTls : public testing::Test {
protected:
    void SetUp() override {
        site.server().Get("/api/get", [this](const httplib::Request& request, httplib::Response& response) {
            // The handler runs on a thread of the server, while the test reads these strings from
            // its own.
            std::lock_guard lock(mutex);
            userAgent = request.get_header_value("User-Agent");
            client = request.get_header_value("Lrclib-Client");
            response.set_content(kRecord, "application/json");
        });
        site.start();
        platform::UserDefaults::standard().set("LrclibURLBase", site.urlOnHost("localhost", ""));
        std::FILE* file = std::fopen(certificateFile.c_str(), "w");
        ASSERT_TRUE(file);
        PEM_write_X509(file, site.certificate()->certificate());
        // Closing flushes the buffered text, so the file is complete before a client reads it.
        std::fclose(file);
    }
    void TearDown() override {
        // The environment and the user defaults belong to the whole process; left set, they would
        // carry over into later tests, and the untrusted case depends on the variable being unset.
        unsetenv("SSL_CERT_FILE");
        platform::UserDefaults::standard().remove("LrclibURLBase");
        std::filesystem::remove(certificateFile);
    }

    std::optional<std::string> lookUp() {
        auto owner = std::make_shared<RecordingOwner>();
        LFLrclibController controller(owner, nullptr);
        EXPECT_TRUE(controller.find(TRVSong::songWithTitle("Northbound Train", "Ada Stone", std::nullopt)));
        EXPECT_TRUE(owner->waitForAnswers(1));
        // EXPECT lets the function go on after a failed wait, so front() must be guarded against
        // an empty list.
        return owner->answers.empty() ? std::nullopt : owner->answers.front().lyricsText;
    }

    LoopbackServer site{LoopbackServer::Transport::https};
    // The process id keeps test processes running at the same time from overwriting each other's
    // certificate.
    const std::string certificateFile =
        (std::filesystem::temp_directory_path() / ("lrclib-tls-" + std::to_string(getpid()) + ".pem")).string();
    std::mutex mutex;
    std::string userAgent, client;
};

TEST_F(LrclibTls, AnUntrustedCertificateIsRefused) {
    EXPECT_EQ(lookUp(), std::nullopt);
    // A count of 0 shows that the refusal came before the request was sent, not after a reply was
    // read.
    EXPECT_EQ(site.requestCount("/api/get"), 0);
}

TEST_F(LrclibTls, ATrustedCertificateIsAcceptedAndTheClientNamesItself) {
    setenv("SSL_CERT_FILE", certificateFile.c_str(), 1);
    EXPECT_EQ(lookUp(), "Steel and steam");
    std::lock_guard lock(mutex);
    // Adjacent literals are joined by the compiler, so QUILLO_VERSION must expand to a string
    // literal.
    EXPECT_EQ(userAgent, "quillo " QUILLO_VERSION);
    EXPECT_EQ(client, "quillo " QUILLO_VERSION);
}

}  // namespace
