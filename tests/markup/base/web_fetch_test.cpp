// Fetching documents into their mapped local files through the web-access
// library, from a local test server; and what a failed fetch leaves.
#include "markup/web_fetch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "http_test_server.h"
#include "markup/url_mapper.h"
#include "platform/web_access.h"
#include "temp_dir.h"

namespace markup {
namespace {

using markup_test::HttpTestServer;

// Copies exactly Length() bytes so the comparison does not depend on a terminator.
std::string Str(const String& s) {
    return std::string(s.Text(), s.Length());
}

// Each test runs with a fresh temporary folder and the shared mapper pointed at its "cache"
// subfolder.
class WebFetchTest : public testing::Test {
  protected:
    // The mapper is a process-wide instance, so its servers are removed here and again in the
    // destructor to keep mappings from leaking between tests.
    WebFetchTest() : mapper_(URLMapper::Instance()) {
        mapper_.RemoveAllServers();
        mapper_.SetRootFolder((dir_.Path() + "/cache").c_str());
        // The library path is reset to "" on both entry and exit, so a test that points it at a
        // missing library does not affect later tests.
        platform::WebAccessLibrary::SetLibraryPath("");
    }
    ~WebFetchTest() override {
        mapper_.RemoveAllServers();
        platform::WebAccessLibrary::SetLibraryPath("");
    }
    // Maps a URL to the local file it is fetched into under the root folder; a failed mapping
    // fails the calling test and returns an empty String.
    String LocalFor(const std::string& url) {
        String local;
        EXPECT_TRUE(mapper_.Resolve(url.c_str(), "", "", local, true));
        return local;
    }
    // Files in the folder other than the document: nothing may be left over.
    static int Leftovers(const std::string& folder) {
        // Counts only regular files directly in the folder; the error_code overload makes a
        // missing folder count as 0 instead of throwing.
        int count = 0;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            if (entry.is_regular_file()) ++count;
        }
        return count;
    }

    markup_test::TempDir dir_;
    URLMapper& mapper_;
};

TEST_F(WebFetchTest, FetchesOnceIntoTheMappedFile) {
    // Tests that need real fetching are skipped when the web-access library cannot be loaded.
    if (!platform::WebAccessLibrary::Get().Available()) GTEST_SKIP() << "no web-access library in this build";
    HttpTestServer server({{"/docs/page.svg", {200, "<svg/>"}}}, 4, std::chrono::seconds(20));
    ASSERT_NE(server.Port(), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/docs/page.svg";
    const String local = LocalFor(url);
    EXPECT_EQ(Str(local), dir_.Path() + "/cache/127001/docs/page.svg");

    EXPECT_TRUE(FetchIfMissing(url.c_str(), local, kWebSessionStyle));
    EXPECT_EQ(markup_test::ReadAll(local.Text()), "<svg/>");
    // One request fetches the file and writes the response body into the mapped file.
    EXPECT_EQ(server.Requests(), 1);

    // An existing local file counts as success without any request.
    EXPECT_TRUE(FetchIfMissing(url.c_str(), local, kWebSessionStyle));  // found: not fetched again
    EXPECT_EQ(server.Requests(), 1);
    // Exactly one file remains in the folder, so no temporary download file is left behind.
    EXPECT_EQ(Leftovers(dir_.Path() + "/cache/127001/docs"), 1);
}

TEST_F(WebFetchTest, NotFoundLeavesNoFileBehind) {
    if (!platform::WebAccessLibrary::Get().Available()) GTEST_SKIP() << "no web-access library in this build";
    // A server with no routes answers every path as not found.
    HttpTestServer server({}, 4, std::chrono::seconds(20));
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/missing.svg";
    const String local = LocalFor(url);
    EXPECT_FALSE(FetchIfMissing(url.c_str(), local, kWebSessionDictionary));
    EXPECT_EQ(server.Requests(), 1);
    // A not-found answer leaves neither the document file nor any partial file.
    EXPECT_FALSE(FileExists(local));
    EXPECT_EQ(Leftovers(dir_.Path() + "/cache/127001"), 0);
    // A later attempt fetches again rather than taking an error page for it.
    EXPECT_FALSE(FetchIfMissing(url.c_str(), local, kWebSessionDictionary));
    // Because nothing was stored, the second call goes to the server again.
    EXPECT_EQ(server.Requests(), 2);
}

TEST_F(WebFetchTest, RefusedConnectionIsAFailedFetch) {
    if (!platform::WebAccessLibrary::Get().Available()) GTEST_SKIP() << "no web-access library in this build";
    // ClosedPort gives a port with nothing listening, so the connection is refused.
    const std::string url = "http://127.0.0.1:" + std::to_string(HttpTestServer::ClosedPort()) + "/a.svg";
    const String local = LocalFor(url);
    EXPECT_FALSE(FetchIfMissing(url.c_str(), local, kWebSessionStyle));
    EXPECT_FALSE(FileExists(local));
    EXPECT_EQ(Leftovers(dir_.Path() + "/cache/127001"), 0);
}

// A local file is read in place or not at all: no file: URL, local path or
// URL whose file lies outside the root folder is fetched, and nothing is
// written (no temporary file, no folder) where its file would stand.
TEST_F(WebFetchTest, LocalFilesAreNeverFetched) {
    // The server is started so that any request that did reach it would be counted.
    HttpTestServer server({{"/page.svg", {200, "<svg/>"}}}, 4, std::chrono::seconds(20));
    ASSERT_NE(server.Port(), 0);
    const std::string source = dir_.Write("source.css", "svg { fill: red }");
    const std::string remote = "http://127.0.0.1:" + std::to_string(server.Port()) + "/page.svg";
    const struct {
        std::string url;
        std::string local;
    } cases[] = {
        {"file://" + source, dir_.File("copies/deep/copy.css")},
        {"file://" + source, dir_.File("cache/127001/copy.css")},
        {source, dir_.File("copies/copy.css")},
        {"source.css", dir_.File("copies/copy.css")},
        {remote, dir_.File("site/page.svg")},
        {remote, dir_.File("cache/../site/page.svg")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url + " -> " + c.local);
        // Every case must fail, whether the URL names a local file or the local target lies
        // outside the root folder.
        EXPECT_FALSE(FetchIfMissing(c.url.c_str(), c.local.c_str(), kWebSessionStyle));
    }
    // No request may reach the server for any of the cases.
    EXPECT_EQ(server.Requests(), 0);
    std::vector<std::string> entries;
    // The recursive listing includes folders, so the expectation also proves that no folder was
    // created.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.Path()))
        entries.push_back(entry.path().string());
    EXPECT_EQ(entries, std::vector<std::string>{source});
}

TEST_F(WebFetchTest, WithoutTheLibraryEveryFetchFails) {
    // Pointing the library path at a file that does not exist makes the library unavailable.
    platform::WebAccessLibrary::SetLibraryPath(dir_.File("no-such-library.so"));
    EXPECT_FALSE(platform::WebAccessLibrary::Get().Available());
    const String local = dir_.File("doc.svg").c_str();
    // Without the library a missing file cannot be fetched, and the attempt writes nothing.
    EXPECT_FALSE(FetchIfMissing("http://127.0.0.1:1/doc.svg", local, kWebSessionStyle));
    EXPECT_FALSE(FileExists(local));
    dir_.Write("doc.svg", "<svg/>");
    // An existing local file still counts as success without the library, because nothing needs
    // fetching.
    EXPECT_TRUE(FetchIfMissing("http://127.0.0.1:1/doc.svg", local, kWebSessionStyle));  // already there
    // An empty local path fails even though the URL is well formed.
    EXPECT_FALSE(FetchIfMissing("http://127.0.0.1:1/doc.svg", "", kWebSessionStyle));
}

}  // namespace
}  // namespace markup
