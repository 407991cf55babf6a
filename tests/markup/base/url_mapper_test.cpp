// URLMapper: host entries and their folders, URL to local file, local file
// to URL, resolution, the new-entry dialog and the path helpers.
#include "markup/url_mapper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "markup/faults.h"
#include "markup/pane_doc.h"
#include "platform/mapping_dialogs.h"
#include "temp_dir.h"

namespace markup {
namespace {

using platform::ServerDialogAction;

// Builds the std::string from the text pointer and an explicit length, so a String holding a NUL
// byte, as in the host test below, compares in full instead of stopping at the NUL.
std::string Str(const String& s) {
    return std::string(s.Text(), s.Length());
}

// Every test shares the one mapper instance, so its server table and settings live across tests.
// The fixture resets them on the way in and out so no entry or setting leaks into the next test.
class URLMapperTest : public testing::Test {
  protected:
    // The root ends in a separator, so expected paths are formed by appending, e.g. root_ +
    // "horg/a.htm". An empty default document makes directory URLs end in index.htm. The scripted
    // dialogs let ServerForLocalPath run its new-entry dialog without a user.
    URLMapperTest() : mapper_(URLMapper::Instance()) {
        mapper_.RemoveAllServers();
        root_ = dir_.Path() + "/cache/";
        mapper_.SetRootFolder(root_.c_str());
        mapper_.SetDefaultDocument("");
        platform::SetMappingDialogs(&dialogs_);
    }
    // Unhooking the dialogs keeps the global hook from pointing at dialogs_ once the fixture is
    // gone. Clearing the servers leaves the shared mapper empty for later tests.
    ~URLMapperTest() override {
        platform::SetMappingDialogs(nullptr);
        mapper_.RemoveAllServers();
    }
    // With addIndex false, a directory URL keeps its trailing separator and gets no default
    // document appended, as the last checks of the remote-URL test show.
    std::string Map(const char* text, bool addIndex = true) {
        URLSpec url;
        url.Parse(text);
        String out;
        mapper_.URLToLocalPath(url, out, addIndex);
        return Str(out);
    }

    // Members are built in declaration order, so dir_ already exists when the constructor body
    // asks for its path.
    markup_test::TempDir dir_;
    std::string root_;
    platform::ScriptedMappingDialogs dialogs_;
    URLMapper& mapper_;
};

// Direct construction throws IllegalUsageFault. Instance() hands back the same object the fixture
// bound, so all tests act on one mapper.
TEST_F(URLMapperTest, OnlyTheAccessorBuildsTheMapper) {
    EXPECT_THROW(URLMapper(), IllegalUsageFault);
    EXPECT_EQ(&URLMapper::Instance(), &mapper_);
}

// Release drops the singleton so the next Instance() computes the root folder again from the
// environment. With XDG_CACHE_HOME set, the root lies under it; unset, it falls back to HOME plus
// "/.cache/". The old value is copied into keep first, since setenv may invalidate the pointer
// getenv returned.
TEST(URLMapperRootTest, RootFolderDefaultsToTheUserCache) {
    Singleton<URLMapper>::Release();
    const char* saved = std::getenv("XDG_CACHE_HOME");
    const std::string keep = saved ? saved : "";
    ::setenv("XDG_CACHE_HOME", "/var/cache/someone", 1);
    EXPECT_EQ(Str(URLMapper::Instance().RootFolder()), "/var/cache/someone/svgfilter/");
    Singleton<URLMapper>::Release();
    ::unsetenv("XDG_CACHE_HOME");
    if (const char* home = std::getenv("HOME")) {
        EXPECT_EQ(Str(URLMapper::Instance().RootFolder()), std::string(home) + "/.cache/svgfilter/");
    }
    // The variable is put back only if it was set before; otherwise it stays unset, as it was at
    // the start.
    if (saved) ::setenv("XDG_CACHE_HOME", keep.c_str(), 1);
    // A last release makes later users rebuild the mapper under the restored environment.
    Singleton<URLMapper>::Release();
}

TEST_F(URLMapperTest, RemoteURLsMapUnderTheirHostFolder) {
    struct Row {
        const char* url;
        const char* local;  // below the root folder
    };
    const Row rows[] = {
        {"http://WWW.Example.COM/docs/a.htm", "wwwexamplecom/docs/a.htm"},
        {"http://www.example.com/dir/", "wwwexamplecom/dir/index.htm"},
        {"http://www.example.com", "wwwexamplecom/index.htm"},
        {"http://h.org/a%20b.htm", "horg/a b.htm"},
        {"http://h.org/../../etc/passwd", "horg/etc/passwd"},
        {"http://h.org/x/%2e%2e/%2E%2E/y.css", "horg/y.css"},
        {"http://h.org/x/..%2f..%2f..%2fz", "horg/z"},
        {"http://h.org:8080/./p/q.svg#frag", "horg/p/q.svg"},
    };
    for (const Row& row : rows) EXPECT_EQ(Map(row.url), root_ + row.local) << row.url;
    // Mapping a URL also creates the host's folder on disk.
    EXPECT_TRUE(std::filesystem::is_directory(root_ + "wwwexamplecom"));
    EXPECT_EQ(Map("http://www.example.com/dir/", false), root_ + "wwwexamplecom/dir/");

    // A nonempty default document takes the place of index.htm for URLs that end in a directory.
    mapper_.SetDefaultDocument("default.html");
    EXPECT_EQ(Map("http://www.example.com/dir/"), root_ + "wwwexamplecom/dir/default.html");
}

// A URL with a query gets no name from its path. It maps to QueryN.htm in the host folder, with N
// the first number whose file is not yet on disk. Writing Query1.htm is what pushes the next
// query, even one with another script path, to Query2.htm.
TEST_F(URLMapperTest, QueryURLsTakeTheFirstFreeQueryName) {
    const std::string first = Map("http://h.org/search.cgi?q=svg");
    EXPECT_EQ(first, root_ + "horg/Query1.htm");
    EXPECT_EQ(Str(mapper_.QueryFileName()), "Query1.htm");
    std::ofstream(first) << "answer";
    EXPECT_EQ(Map("http://h.org/other/search.cgi?q=css"), root_ + "horg/Query2.htm");
}

// file: URLs are not cached. A drive written "d|" or "C:" yields a backslash path keeping the
// drive letter's case; other paths yield POSIX paths. "localhost" counts as this machine in any
// case, while any other host maps to an empty string.
TEST_F(URLMapperTest, FileURLsMapToLocalPathsInBothForms) {
    EXPECT_EQ(Map("file:///d|/dir/sub/f.htm"), "d:\\dir\\sub\\f.htm");
    EXPECT_EQ(Map("file:///C:/a%20b/f.htm"), "C:\\a b\\f.htm");
    EXPECT_EQ(Map("file:///home/user/My%20Docs/f.svg"), "/home/user/My Docs/f.svg");
    EXPECT_EQ(Map("file://localhost/etc/f.svg"), "/etc/f.svg");
    EXPECT_EQ(Map("FILE://LocalHost/etc/f.svg"), "/etc/f.svg");
    EXPECT_EQ(Map("file://otherhost/etc/f.svg"), "");  // another machine's file
    EXPECT_EQ(mapper_.Count(), 0u);  // no entry made for them
}

// AddServer trims both strings, lowercases the name and ends the folder with a separator.
// Drive-letter folders are lowercased too, POSIX ones are not. A name equal after lowercasing
// returns the old entry with its folder untouched. Entries stay sorted by name, so At(i) walks
// them in order.
TEST_F(URLMapperTest, EntriesAreTrimmedLowerCasedAndSorted) {
    UMServer* a = mapper_.AddServer("  Zeta.COM ", "  D:\\Web\\Site ");
    EXPECT_EQ(Str(a->name), "zeta.com");
    EXPECT_EQ(Str(a->folder), "d:\\web\\site\\");
    UMServer* b = mapper_.AddServer("alpha", "/Srv/Mixed Case");
    EXPECT_EQ(Str(b->folder), "/Srv/Mixed Case/");  // POSIX folders keep their case
    mapper_.AddServer("Mid", "e:\\m\\");
    EXPECT_EQ(mapper_.AddServer("ZETA.com", "x:\\other\\"), a);  // the existing entry wins
    ASSERT_EQ(mapper_.Count(), 3u);
    EXPECT_EQ(Str(mapper_.At(0)->name), "alpha");
    EXPECT_EQ(Str(mapper_.At(1)->name), "mid");
    EXPECT_EQ(Str(mapper_.At(2)->name), "zeta.com");
    EXPECT_EQ(mapper_.FindServerByName("mid"), mapper_.At(1));
    // FindServerByName does not lowercase its argument, so only the stored form matches.
    EXPECT_EQ(mapper_.FindServerByName("Mid"), nullptr);  // look-ups take the stored form
}

// The second argument lets an entry be made, and the third skips the dialog. A drive path proposes
// "local." + drive + last folder, lowercased. A later path differing only in case still matches,
// as drive-letter folders compare without case.
TEST_F(URLMapperTest, LocalFoldersGetEntriesNamedAfterDriveShareAndFolder) {
    UMServer* site = mapper_.ServerForLocalPath("D:\\Docs\\Site\\page.htm", true, true);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(Str(site->name), "local.d.site");
    EXPECT_EQ(Str(site->folder), "d:\\docs\\site\\");
    EXPECT_EQ(mapper_.ServerForLocalPath("d:\\DOCS\\site\\deeper\\x.htm", false, true), site);

    // A share path joins server, share and last folder with dots and turns spaces into
    // underscores. An empty share, a bare file name, or no match without permission to create all
    // return nullptr.
    UMServer* share = mapper_.ServerForLocalPath("\\\\srv\\share\\my dir\\f.htm", true, true);
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(Str(share->name), "local.srv.share.my_dir");
    EXPECT_EQ(mapper_.ServerForLocalPath("\\\\srv\\\\f.htm", true, true), nullptr);  // no share
    EXPECT_EQ(mapper_.ServerForLocalPath("plain.htm", true, true), nullptr);
    EXPECT_EQ(mapper_.ServerForLocalPath("e:\\nothing\\x.htm", false, true), nullptr);

    // A POSIX path proposes "local." + the lowercased last folder, while the folder keeps its
    // case. The same last folder elsewhere gets a separate entry, and the lookup compares case
    // exactly.
    UMServer* posix = mapper_.ServerForLocalPath("/srv/one/Site/a.svg", true, true);
    ASSERT_NE(posix, nullptr);
    EXPECT_EQ(Str(posix->name), "local.site");
    EXPECT_EQ(Str(posix->folder), "/srv/one/Site/");
    UMServer* twin = mapper_.ServerForLocalPath("/srv/two/site/b.svg", true, true);
    ASSERT_NE(twin, nullptr);
    EXPECT_NE(twin, posix);  // same last folder, different folder: a name of its own
    EXPECT_EQ(Str(twin->folder), "/srv/two/site/");
    EXPECT_EQ(mapper_.ServerForLocalPath("/srv/one/site/a.svg", false, true), nullptr);  // case counts
}

// The first OK is refused because /elsewhere/ does not contain the path, which costs one message.
// After that the name is trimmed with its spaces turned to underscores, and the folder is trimmed.
// The single prompt quotes the path being mapped.
TEST_F(URLMapperTest, NewEntryDialogRefusesAFolderThatMissesThePath) {
    dialogs_.actions = {
        {ServerDialogAction::kSetFolder, "/elsewhere/"},
        {ServerDialogAction::kOk, {}},
        {ServerDialogAction::kSetName, "  my site  "},
        {ServerDialogAction::kSetFolder, " /data/web/ "},
        {ServerDialogAction::kOk, {}},
    };
    UMServer* server = mapper_.ServerForLocalPath("/data/web/pages/a.svg", true, false);
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(Str(server->name), "my_site");
    EXPECT_EQ(Str(server->folder), "/data/web/");
    ASSERT_EQ(dialogs_.prompts.size(), 1u);
    EXPECT_NE(dialogs_.prompts[0].find("/data/web/pages/a.svg"), std::string::npos);
    ASSERT_EQ(dialogs_.messages.size(), 1u);  // the refused OK
    EXPECT_EQ(dialogs_.focusCount, 1);
    EXPECT_EQ(dialogs_.closeCount, 1);
}

// Cancel returns nullptr and adds no entry. Each browse opens at the folder proposed at that
// moment. The answer "/data/A" makes "/data/" the folder, the second browse (no answer left)
// leaves it as it is, and OK accepts it.
TEST_F(URLMapperTest, NewEntryDialogCancelledOrBrowsed) {
    dialogs_.actions = {{ServerDialogAction::kCancel, {}}};
    EXPECT_EQ(mapper_.ServerForLocalPath("/data/web/a.svg", true, false), nullptr);
    EXPECT_EQ(mapper_.Count(), 0u);

    dialogs_.actions = {
        {ServerDialogAction::kBrowse, {}}, {ServerDialogAction::kBrowse, {}}, {ServerDialogAction::kOk, {}}};
    dialogs_.browserAnswers = {"/data/A"};  // the second browse is cancelled
    UMServer* server = mapper_.ServerForLocalPath("/data/web/a.svg", true, false);
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(Str(server->folder), "/data/");
    ASSERT_EQ(dialogs_.browsedFrom.size(), 2u);
    EXPECT_EQ(dialogs_.browsedFrom[0], "/data/web/");
    EXPECT_EQ(dialogs_.browsedFrom[1], "/data/");
}

// With no dialogs installed, the proposed name and folder are taken unchanged.
TEST_F(URLMapperTest, HeadlessDialogAcceptsTheProposal) {
    platform::SetMappingDialogs(nullptr);
    UMServer* server = mapper_.ServerForLocalPath("/data/web/a.svg", true, false);
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(Str(server->name), "local.web");
}

// Making an entry whose folder contains an existing entry's folder still succeeds. It raises an
// exclamation message naming the new entry and the inner folder.
TEST_F(URLMapperTest, AnEntryOverANarrowerOneIsReported) {
    mapper_.AddServer("inner", "/data/web/inner/");
    UMServer* outer = mapper_.ServerForLocalPath("/data/web/page.svg", true, true);
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messageStyles[0], platform::kMessageIconExclamation);
    EXPECT_NE(dialogs_.messages[0].find("Local.web"), std::string::npos);
    EXPECT_NE(dialogs_.messages[0].find("/data/web/inner/"), std::string::npos);
}

// Resolve returns whether the text names a local file and writes that path to out, overwriting
// "stale" even on failure. Empty text succeeds with an empty path, and local paths pass through
// unchanged. A '<' or a scheme such as news: fails. A rooted path with a host lands in that host's
// cache folder. A relative path is joined to base, decoded and written in base's separator style.
// Climbing above an uncached base like "/a/" fails rather than being clamped.
TEST_F(URLMapperTest, ResolveTable) {
    struct Row {
        const char* text;
        const char* host;
        const char* base;
        bool ok;
        std::string local;
    };
    const Row rows[] = {
        {"", "", "", true, ""},
        {"D:\\site\\a b.htm", "", "", true, "D:\\site\\a b.htm"},
        {"/home/u/a.svg", "", "", true, "/home/u/a.svg"},
        {"a<b.htm", "", "/srv/", false, ""},
        {"news:comp.text", "", "", false, ""},
        {"http://h.org/a.htm", "", "", true, root_ + "horg/a.htm"},
        {"file://localhost/srv/a.css", "", "/srv/", true, "/srv/a.css"},
        {"file://h.org/srv/a.css", "", "/srv/", false, ""},  // a file of another machine
        {"/img/x.png", "h.org", "", true, root_ + "horg/img/x.png"},
        {"/../../../etc/x", "h.org", "", true, root_ + "horg/etc/x"},
        {"../img/x%20y.png", "", "D:\\site\\docs\\", true, "D:\\site\\img\\x y.png"},
        {"../img/x.png", "", "/srv/site/docs/", true, "/srv/site/img/x.png"},
        {"../../../../x", "", "/a/", false, ""},
    };
    for (const Row& row : rows) {
        String out("stale");
        EXPECT_EQ(mapper_.Resolve(row.text, row.host, row.base, out, true), row.ok) << row.text;
        EXPECT_EQ(Str(out), row.local) << row.text;
    }
}

// A NUL in a host would cut the folder the system makes short of the one the
// entry names; the search for a free query name then never ended.
TEST_F(URLMapperTest, HostWithANulIsRefused) {
    // Append with an explicit length is needed because a C-string host would end at the NUL.
    String host;
    host.Append("a\0b", 3);
    for (const char* tail : {"/?q", "/page.htm"}) {
        String text("http://");
        text += host;
        text += tail;
        URLSpec url;
        url.Parse(text);
        String out("stale");
        // Both the query path and the plain path must return nullptr and clear out, with nothing
        // made on disk or in the table.
        EXPECT_EQ(mapper_.URLToLocalPath(url, out, true), nullptr) << tail;
        EXPECT_TRUE(out.IsEmpty()) << tail;
    }
    String out;
    EXPECT_FALSE(mapper_.Resolve("/x.htm", host, "", out, true));
    EXPECT_EQ(mapper_.ServerForHost(host), nullptr);
    EXPECT_EQ(mapper_.Count(), 0u);
    EXPECT_FALSE(std::filesystem::exists(root_ + "a"));
}

// A document fetched into the cache came from a host: its links climb no
// higher than the host's folder, and local paths in it name nothing.
TEST_F(URLMapperTest, LinksOfACachedDocumentStayInItsHostFolder) {
    // Mapping first makes the horg entry, so base lies inside a known host folder. In a cached
    // document, relative links clamp at horg whether or not the host is passed. A rooted POSIX
    // path counts from the host folder, while drive and share paths fail.
    ASSERT_EQ(Map("http://h.org/docs/a.htm"), root_ + "horg/docs/a.htm");
    const std::string base = root_ + "horg/docs/";
    struct Row {
        const char* text;
        const char* host;
        bool ok;
        std::string local;
    };
    const Row rows[] = {
        {"../../../../../etc/passwd", "h.org", true, root_ + "horg/etc/passwd"},
        {"../style/x.css", "h.org", true, root_ + "horg/style/x.css"},
        {"img/%2e%2e/%2e%2e/%2e%2e/b.png", "h.org", true, root_ + "horg/b.png"},
        {"../../../x", "", true, root_ + "horg/x"},
        {"/etc/passwd", "", true, root_ + "horg/etc/passwd"},
        {"C:\\secret.txt", "h.org", false, ""},
        {"\\\\server\\share\\f.htm", "", false, ""},
    };
    for (const Row& row : rows) {
        String out;
        EXPECT_EQ(mapper_.Resolve(row.text, row.host, base.c_str(), out, true), row.ok) << row.text;
        EXPECT_EQ(Str(out), row.local) << row.text;
    }
    // A document in the root itself (of a URL without a host) stops at the root.
    String out;
    // With the root itself as base, climbing stops at the root.
    EXPECT_TRUE(mapper_.Resolve("../../x", "", root_.c_str(), out, true));
    EXPECT_EQ(Str(out), root_ + "x");
}

// Escaped dots, a base written with dot segments, and a host folder the
// table no longer holds: none of them lets a link of a cached document out
// of its host's folder.
TEST_F(URLMapperTest, CachedLinksCannotClimbOutOfTheHostFolder) {
    // Escaped separators (%2f, %5c) are decoded before clamping. A base holding "./", "//" or
    // "../" is normalized first, so "../cache/horg/dir/" is still seen as inside horg. With a host
    // but an empty base there is no folder to resolve against, and it fails.
    ASSERT_EQ(Map("http://h.org/dir/a.htm"), root_ + "horg/dir/a.htm");
    const std::string escaped = "%2e%2e/%2e%2e/%2E%2E/%2e%2e/%2e%2e/etc/passwd";
    struct Row {
        std::string text;
        std::string base;
        bool ok;
        std::string local;
    };
    const Row rows[] = {
        {escaped, root_ + "horg/dir/", true, root_ + "horg/etc/passwd"},
        {"..%2f..%2f..%2f..%2fetc/passwd", root_ + "horg/dir/", true, root_ + "horg/etc/passwd"},
        {"..%5c..%5c..%5cx", root_ + "horg/dir/", true, root_ + "horg/x"},
        {"../../x", root_ + "horg/dir/./sub//../", true, root_ + "horg/x"},
        {"../../../x", root_ + "../cache/horg/dir/", true, root_ + "horg/x"},
        {"a.css", "", false, ""},  // a host's document of no known folder
    };
    for (const Row& row : rows) {
        String out;
        EXPECT_EQ(mapper_.Resolve(row.text.c_str(), "h.org", row.base.c_str(), out, false), row.ok) << row.text;
        EXPECT_EQ(Str(out), row.local) << row.text;
    }
    // Without its entry the folder right below the root is the host's.
    mapper_.RemoveAllServers();
    // With no entries, the clamp comes from the base alone, so an empty host clamps exactly as
    // "h.org" does.
    for (const char* host : {"h.org", ""}) {
        String out;
        EXPECT_TRUE(mapper_.Resolve(escaped.c_str(), host, (root_ + "horg/dir/").c_str(), out, false));
        EXPECT_EQ(Str(out), root_ + "horg/etc/passwd") << host;
    }
}

// Hosts of dots alone would have the root folder itself as their folder, and
// one with a separator would name a path.
TEST_F(URLMapperTest, HostsThatNameNoFolderAreRefused) {
    // Resolve fails for each of these hosts and ServerForHost makes no entry, leaving the table
    // empty.
    for (const char* host : {"..", ".", "a/..", "a\\b"}) {
        EXPECT_EQ(mapper_.ServerForHost(host), nullptr) << host;
        String out("stale");
        EXPECT_FALSE(mapper_.Resolve("/x.htm", host, "", out, true)) << host;
    }
    EXPECT_EQ(mapper_.Count(), 0u);
}

// An entry holds a path only once its dot segments are resolved; the root of
// a file system is never made a site; the deepest folder wins.
TEST_F(URLMapperTest, LocalPathsMatchEntriesOnTheirResolvedForm) {
    // Lookups normalize dot segments and doubled separators before matching.
    // "/data/site/../secret/x" really lies in /data/secret/, so it misses site, and with creation
    // allowed it gets an entry of its own.
    UMServer* site = mapper_.AddServer("local.site", "/data/site/");
    EXPECT_EQ(mapper_.ServerForLocalPath("/data/site/../secret/x", false, true), nullptr);
    EXPECT_EQ(mapper_.ServerForLocalPath("/data/site/./sub//x.svg", false, true), site);
    EXPECT_EQ(mapper_.ServerForLocalPath("/data/site/sub/../../site/x.svg", false, true), site);

    UMServer* secret = mapper_.ServerForLocalPath("/data/site/../secret/x", true, true);
    ASSERT_NE(secret, nullptr);
    EXPECT_EQ(Str(secret->folder), "/data/secret/");
    // AddServer normalizes the folder as well. A drive folder written with forward slashes is
    // stored lowercased with backslashes.
    UMServer* dotted = mapper_.AddServer("dotted", "D:/Web/Site/../Other");
    EXPECT_EQ(Str(dotted->folder), "d:\\web\\other\\");
    EXPECT_EQ(mapper_.ServerForLocalPath("D:\\Web\\x\\..\\Other\\p.htm", false, true), dotted);

    String out;
    bool isHttp = false;
    mapper_.LocalPathToURL(out, "/data/site/../secret/x", "", false, isHttp);
    EXPECT_EQ(Str(out), "http://local.secret/x");

    // Files directly in a root (POSIX root, drive root or share root) get no entry even with
    // creation allowed. LocalPathToURL then falls back to a file: URL. The count of three is site,
    // secret and dotted.
    for (const char* path : {"/a.htm", "/data/../a.htm", "d:\\a.htm", "\\\\srv\\share\\a.htm"}) {
        EXPECT_EQ(mapper_.ServerForLocalPath(path, true, true), nullptr) << path;
    }
    mapper_.LocalPathToURL(out, "/a.htm", "", true, isHttp);
    EXPECT_EQ(Str(out), "file:///a.htm");
    EXPECT_FALSE(isHttp);
    EXPECT_EQ(mapper_.Count(), 3u);

    // A wide entry sorts before the narrower site, yet the site holds its files.
    mapper_.AddServer("local.", "/data/");
    // "local." sorts before "local.site" and its folder contains site's, yet the deepest matching
    // folder is chosen.
    EXPECT_EQ(mapper_.ServerForLocalPath("/data/site/x.svg", false, true), site);
}

// The folder the user settles on in the dialog is checked as the proposal is.
TEST_F(URLMapperTest, NewEntryDialogCannotMakeTheRootASite) {
    // Settling on "/" in the dialog is refused like a proposed root, so nothing is returned or
    // added.
    dialogs_.actions = {{ServerDialogAction::kSetFolder, "/"}, {ServerDialogAction::kOk, {}}};
    EXPECT_EQ(mapper_.ServerForLocalPath("/data/web/a.svg", true, false), nullptr);
    EXPECT_EQ(mapper_.Count(), 0u);
}

// With a base folder, the result is a relative URL with forward slashes and escaped spaces. Drive
// paths match their base without regard to case, and isHttp is cleared.
TEST_F(URLMapperTest, LocalPathsMapBackToURLs) {
    String out;
    bool isHttp = true;
    mapper_.LocalPathToURL(out, "D:\\Site\\Sub\\a b.htm", "d:\\site", false, isHttp);
    EXPECT_EQ(Str(out), "Sub/a%20b.htm");
    EXPECT_FALSE(isHttp);

    // With no base and no entry, the result is a file: URL, with the drive colon written as '|'.
    mapper_.LocalPathToURL(out, "d:\\x\\y.htm", "", false, isHttp);
    EXPECT_EQ(Str(out), "file:///d|/x/y.htm");
    mapper_.LocalPathToURL(out, "/tmp/q r.svg", "", false, isHttp);
    EXPECT_EQ(Str(out), "file:///tmp/q%20r.svg");

    mapper_.AddServer("local.d.site", "d:\\site\\");
    mapper_.LocalPathToURL(out, "d:\\site\\pages\\p.htm", "", false, isHttp);
    EXPECT_EQ(Str(out), "http://local.d.site/pages/p.htm");
    EXPECT_TRUE(isHttp);

    // A base takes precedence over a matching entry, giving a relative URL instead of the http
    // one.
    mapper_.LocalPathToURL(out, "d:\\site\\pages\\p.htm", "d:\\site\\docs\\", false, isHttp);
    EXPECT_EQ(Str(out), "../pages/p.htm");
    EXPECT_FALSE(isHttp);

    // A fourth argument of true makes the entry without the dialog, which openCount confirms.
    mapper_.LocalPathToURL(out, "/srv/web/a.svg", "", true, isHttp);  // makes the entry
    EXPECT_EQ(Str(out), "http://local.web/a.svg");
    EXPECT_EQ(dialogs_.openCount, 0);  // quietly
}

// A document named by any path gets the absolute file: URL of the file it
// names: a relative name is taken from the working directory, and every
// byte of the name comes back from the URL. A reference relative to that
// URL then names a file of the document's own folder.
TEST_F(URLMapperTest, DocumentNamesMapToWholeFileURLs) {
    // The test changes the process working directory and puts it back at the end. The assert keeps
    // expected URLs buildable by plain concatenation, as the working path must hold no character
    // that would be escaped.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::create_directories(dir_.File("work/sub"));
    std::filesystem::current_path(dir_.File("work"));
    const std::string work = std::filesystem::current_path().string();
    const std::string parent = std::filesystem::path(work).parent_path().string();
    ASSERT_EQ(work.find_first_of(" #%\\"), std::string::npos) << work;
    // Relative names are made absolute and normalized. Space, '%', '#' and a POSIX backslash are
    // percent-escaped, and mapping the URL back must restore every original byte.
    const struct {
        const char* name;
        std::string url;
        std::string file;  // the path the URL maps back to
    } cases[] = {
        {"doc.svg", "file://" + work + "/doc.svg", work + "/doc.svg"},
        {"./doc.svg", "file://" + work + "/doc.svg", work + "/doc.svg"},
        {"sub/../doc.svg", "file://" + work + "/doc.svg", work + "/doc.svg"},
        {"../doc.svg", "file://" + parent + "/doc.svg", parent + "/doc.svg"},
        {"sub/a b.svg", "file://" + work + "/sub/a%20b.svg", work + "/sub/a b.svg"},
        {"sub/100%.svg", "file://" + work + "/sub/100%25.svg", work + "/sub/100%.svg"},
        {"sub/a#b.svg", "file://" + work + "/sub/a%23b.svg", work + "/sub/a#b.svg"},
        {"a\\b.svg", "file://" + work + "/a%5Cb.svg", work + "/a\\b.svg"},
        {"/abs/x y#%.svg", "file:///abs/x%20y%23%25.svg", "/abs/x y#%.svg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        String url;
        bool isHttp = true;
        mapper_.LocalPathToURL(url, c.name, "", false, isHttp);
        EXPECT_EQ(Str(url), c.url);
        EXPECT_FALSE(isHttp);
        EXPECT_EQ(Map(Str(url).c_str(), false), c.file);
        // As the style engine resolves a document's references.
        URLSpec spec;
        ASSERT_TRUE(spec.Parse(url));
        BasePaneDoc pane;
        pane.SetURL(&spec);
        String reference("c.png");
        ASSERT_TRUE(MakeAbsolute(reference, pane.GetBaseURL()));
        String local;
        EXPECT_TRUE(mapper_.Resolve(reference, spec.HostRef(), "", local, true));
        EXPECT_EQ(Str(local), std::filesystem::path(c.file).parent_path().string() + "/c.png");
    }
    std::filesystem::current_path(before);
}

// SplitPath gives the folder with its trailing separator and the name; with no separator, the
// folder is empty. StripFileName keeps just that folder part.
TEST(URLMapperPathsTest, Helpers) {
    String folder;
    String name;
    SplitPath("d:\\a\\b.htm", folder, name);
    EXPECT_EQ(Str(folder), "d:\\a\\");
    EXPECT_EQ(Str(name), "b.htm");
    SplitPath("plain", folder, name);
    EXPECT_EQ(Str(folder), "");
    EXPECT_EQ(Str(name), "plain");
    EXPECT_EQ(Str(StripFileName("/srv/a/b.svg")), "/srv/a/");
    EXPECT_EQ(Str(StripFileName("b.svg")), "");
    EXPECT_EQ(Str(ConcatString("ab", "cd")), "abcd");
    EXPECT_EQ(Str(AppendChar("ab", '!')), "ab!");

    // Drive, backslash share and rooted POSIX paths count as local; "//host" and URLs do not.
    // IsRelativeURL is true here only for the http URL with a remote host.
    EXPECT_TRUE(IsLocalPath("c:\\x"));
    EXPECT_TRUE(IsLocalPath("\\\\srv\\share"));
    EXPECT_TRUE(IsLocalPath("/home/x"));
    EXPECT_FALSE(IsLocalPath("//host/x"));
    EXPECT_FALSE(IsLocalPath("http://h/x"));
    EXPECT_TRUE(IsRelativeURL("http://www.example.com/x.dtd"));
    EXPECT_FALSE(IsRelativeURL("http://localhost/x.dtd"));
    EXPECT_FALSE(IsRelativeURL("x.dtd"));

    String relative;
    // RelativePath makes the target relative to the second path's folder, ignoring case on drive
    // paths and joining with the given separator. Paths on different drives give false.
    EXPECT_TRUE(RelativePath("d:\\site\\img\\a.png", "D:\\Site\\docs\\page.htm", relative, '/'));
    EXPECT_EQ(Str(relative), "../img/a.png");
    EXPECT_TRUE(RelativePath("/srv/a/b/c.svg", "/srv/a/x.svg", relative, '/'));
    EXPECT_EQ(Str(relative), "b/c.svg");
    EXPECT_FALSE(RelativePath("e:\\x.htm", "d:\\y\\z.htm", relative, '\\'));
}

// FileExists is true for directories as well as files. FindFileTimes splits one 64-bit file time
// into low and high 32-bit halves, accepts a directory with a trailing slash, and fails for a
// missing path.
TEST(URLMapperPathsTest, FileQueries) {
    markup_test::TempDir dir;
    const std::string file = dir.Write("f.txt", "x");
    EXPECT_TRUE(FileExists(file.c_str()));
    EXPECT_TRUE(FileExists(dir.Path().c_str()));
    EXPECT_FALSE(FileExists(dir.File("nope").c_str()));
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    EXPECT_TRUE(FindFileTimes(file.c_str(), low, high));
    // After 2000-01-01 in 100-ns steps since 1601.
    EXPECT_GT((static_cast<std::uint64_t>(high) << 32) | low, 125911584000000000ull);
    EXPECT_TRUE(FindFileTimes((dir.Path() + "/").c_str(), low, high));
    EXPECT_FALSE(FindFileTimes(dir.File("nope").c_str(), low, high));
}

}  // namespace
}  // namespace markup
