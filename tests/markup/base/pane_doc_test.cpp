// BasePaneDoc: the document's local file and its time stamp, frame nodes,
// clones, the base element and base URL, and the cache of mapped links.
#include "markup/pane_doc.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "markup/url_mapper.h"
#include "platform/path_queries.h"
#include "temp_dir.h"
#include "tree_fixtures.h"

namespace markup {
namespace {

using markup_test::E;
using markup_test::Str;
using markup_test::WithAttribute;

// The key under which BuildWithBase and the test that adds a second base element store each base
// element's target; FindBaseHref hands back exactly the text stored under it.
constexpr std::uint32_t kBaseTarget = 0x100050;  // element 16, attribute 80

// Parses text into a URLSpec and returns it by value. The tests pass both plain file paths and
// http URLs through it.
URLSpec Url(const char* text) {
    URLSpec url;
    url.Parse(text);
    return url;
}

// Each test gets a fresh temporary folder, an empty DocTree and a BasePaneDoc with no URL or tree.
// The URLMapper comes from Instance() and is shared by every test, so it is reset before and after
// each one.
class PaneTest : public testing::Test {
  protected:
    // Members start in declaration order, so dir_ exists before the body builds root_ from its
    // path. Servers left by an earlier test are removed first, so mapped names start afresh.
    PaneTest() : tree_(nullptr, nullptr), mapper_(URLMapper::Instance()) {
        mapper_.RemoveAllServers();
        // The trailing slash lets expected paths be written as root_ followed directly by the
        // mapped relative path.
        root_ = dir_.Path() + "/cache/";
        mapper_.SetRootFolder(root_.c_str());
        mapper_.SetDefaultDocument("");
    }
    // Removing the servers again keeps this test's mappings out of the next test's names.
    ~PaneTest() override { mapper_.RemoveAllServers(); }
    // document(html(head(base?), body))
    void BuildWithBase(const char* target, std::uint32_t specified = 1) {
        // With a null target the head stays empty, so the document has no base element at all.
        auto* head = E(2);
        // Passing 0 for specified builds a base element whose value FindBaseHref ignores, as
        // BaseHrefNeedsASpecifiedValue shows.
        if (target) head->AppendChild(WithAttribute(E(16), kBaseTarget, target, specified));
        // The head is the first child of the root's first child and the body is its last. Tests
        // reach them through Root()->FirstChild()->FirstChild() and ->LastChild().
        tree_.AppendChild(E(173, {E(1, {head, E(25)})}));
    }

    markup_test::TempDir dir_;
    std::string root_;
    // Tests attach this tree to pane_ with SetTree, before or after filling it.
    DocTree tree_;
    URLMapper& mapper_;
    // Starts with no URL, no tree and no frame nodes.
    BasePaneDoc pane_;
};

TEST_F(PaneTest, WithoutAURLThereIsNoLocalFileAndNoTimeStamp) {
    String out = "stale";
    // A failed LocalPath also clears its output, so the old "stale" text does not survive.
    EXPECT_FALSE(pane_.LocalPath(out));
    EXPECT_EQ(Str(out), "");
    pane_.SetTree(&tree_);
    // Attaching a tree with no URL leaves both halves of its file time at zero.
    EXPECT_EQ(tree_.GetFileTime().low, 0u);
    EXPECT_EQ(tree_.GetFileTime().high, 0u);
}

// The URL is set before the tree, and SetTree then copies the last-write time of the URL's file
// into the tree, split into low and high 32-bit words.
TEST_F(PaneTest, TheLocalFilesTimeReachesTheTree) {
    const std::string file = dir_.Write("doc.svg", "<svg/>");
    const URLSpec url = Url(file.c_str());
    pane_.SetURL(&url);
    pane_.SetTree(&tree_);
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    ASSERT_TRUE(platform::LastWriteTime(file.c_str(), low, high));
    EXPECT_EQ(tree_.GetFileTime().low, low);
    EXPECT_EQ(tree_.GetFileTime().high, high);
    String local;
    // For a URL parsed from a plain path, the local path is that path unchanged.
    EXPECT_TRUE(pane_.LocalPath(local));
    EXPECT_EQ(Str(local), file);

    // A URL whose file is missing leaves the stamp as it was.
    const URLSpec missing = Url((dir_.Path() + "/none.svg").c_str());
    // There is no file for this URL, so SetURL reads no time and the tree keeps the earlier stamp.
    pane_.SetURL(&missing);
    EXPECT_EQ(tree_.GetFileTime().low, low);
    pane_.SetURL(nullptr);
    EXPECT_EQ(pane_.URL(), nullptr);
}

// Each setter accepts only its own type of node. Offered the other type, it keeps its previous
// value: the frame stays after the frameset is offered, and the frameset stays null after the
// frame is offered.
TEST_F(PaneTest, FrameNodesKeepOnlyTheirOwnType) {
    markup_test::Owned<AttrElement> frame(E(58));
    markup_test::Owned<AttrElement> frameset(E(57));
    pane_.SetFrameNode(frame.get());
    pane_.SetFrameNode(frameset.get());
    EXPECT_EQ(pane_.FrameNode(), frame.get());
    pane_.SetFramesetNode(frame.get());
    EXPECT_EQ(pane_.FramesetNode(), nullptr);
    pane_.SetFramesetNode(frameset.get());
    EXPECT_EQ(pane_.FramesetNode(), frameset.get());
    pane_.SetFrameNode(nullptr);
    EXPECT_EQ(pane_.FrameNode(), nullptr);
}

// Clone shares the tree pointer, gives the clone its own URLSpec holding the same text, keeps the
// frame node, and adds the clone to the tree's list of panes.
TEST_F(PaneTest, AClonesSharesTheTreeAndCopiesTheURL) {
    markup_test::Owned<AttrElement> frame(E(58));
    const URLSpec url = Url("http://www.example.com/dir/doc.htm");
    pane_.SetURL(&url);
    pane_.SetTree(&tree_);
    pane_.SetFrameNode(frame.get());
    markup_test::Owned<BasePaneDoc> clone(pane_.Clone());
    EXPECT_EQ(clone->Tree(), &tree_);
    ASSERT_NE(clone->URL(), nullptr);
    EXPECT_NE(clone->URL(), pane_.URL());
    EXPECT_EQ(Str(clone->URL()->FullText()), "http://www.example.com/dir/doc.htm");
    EXPECT_EQ(clone->FrameNode(), frame.get());
    std::uint32_t index = 0;
    EXPECT_TRUE(tree_.Panes().IndexOf(clone.get(), index));
}

// A second base element is appended to the body. Because the head's base comes first in document
// order, its target is the one returned.
TEST_F(PaneTest, BaseHrefComesFromTheFirstBaseElement) {
    String href;
    EXPECT_FALSE(pane_.FindBaseHref(href));  // no tree
    pane_.SetTree(&tree_);
    EXPECT_FALSE(pane_.FindBaseHref(href));  // empty tree
    BuildWithBase("../other/");
    Node* body = tree_.Root()->FirstChild()->LastChild();
    body->AppendChild(WithAttribute(E(16), kBaseTarget, "second/"));
    EXPECT_TRUE(pane_.FindBaseHref(href));
    EXPECT_EQ(Str(href), "../other/");
}

// The base element exists, but its value is not specified, so no href is found.
TEST_F(PaneTest, BaseHrefNeedsASpecifiedValue) {
    BuildWithBase("ignored", 0);
    pane_.SetTree(&tree_);
    String href;
    EXPECT_FALSE(pane_.FindBaseHref(href));
}

// The base is found once for the tree as it stands and again after the
// tree or the URL changed.
TEST_F(PaneTest, BaseURLIsTheDocumentsFolderOrItsBaseTargetsFolder) {
    const URLSpec url = Url("http://www.example.com/dir/doc.htm");
    pane_.SetURL(&url);
    pane_.SetTree(&tree_);
    EXPECT_EQ(Str(pane_.GetBaseURL().FullText()), "http://www.example.com/dir/");
    BuildWithBase("sub/page.htm");
    // "sub/page.htm" is resolved against .../dir/ and then cut back to its folder, giving
    // .../dir/sub/.
    EXPECT_EQ(Str(pane_.GetBaseURL().FullText()), "http://www.example.com/dir/sub/");
    const URLSpec moved = Url("http://other.example.org/a/b/doc.htm");
    pane_.SetURL(&moved);
    // The relative target is resolved again against the new URL, so a/b/ plus sub/ gives a/b/sub/.
    EXPECT_EQ(Str(pane_.GetBaseURL().FullText()), "http://other.example.org/a/b/sub/");
    // An earlier base element added later wins.
    Node* head = tree_.Root()->FirstChild()->FirstChild();
    // Inserted before the existing base, the new element becomes the first one in document order.
    // Its rooted target "/top/" resolves against the host alone.
    head->FirstChild()->InsertBefore(WithAttribute(E(16), kBaseTarget, "/top/"));
    EXPECT_EQ(Str(pane_.GetBaseURL().FullText()), "http://other.example.org/top/");
    String href;
    EXPECT_TRUE(pane_.FindBaseHref(href));
    EXPECT_EQ(Str(href), "/top/");
}

// The folder is root_, then the host's mapped folder, then the base target's folder. Relative
// links are appended to that folder, while a link starting with "/" starts at the host's folder.
TEST_F(PaneTest, LinksResolveAgainstTheBaseTargetsFolder) {
    const URLSpec url = Url("http://www.example.com/dir/doc.htm");
    pane_.SetURL(&url);
    pane_.SetTree(&tree_);
    BuildWithBase("sub/page.htm");
    String folder;
    EXPECT_TRUE(pane_.GetLocalFolder(folder));
    EXPECT_EQ(Str(folder), root_ + "wwwexamplecom/dir/sub/");
    String local;
    EXPECT_TRUE(pane_.MapURLToLocalFile("img/a.png", local));
    EXPECT_EQ(Str(local), root_ + "wwwexamplecom/dir/sub/img/a.png");
    EXPECT_TRUE(pane_.MapURLToLocalFile("/top.css", local));
    EXPECT_EQ(Str(local), root_ + "wwwexamplecom/top.css");
}

// The second call for the same query URL gets back the first answer even though that name is now
// taken on disk. A different query gets the name Query2.htm.
TEST_F(PaneTest, EachURLIsMappedOnce) {
    const URLSpec url = Url("http://www.example.com/doc.htm");
    pane_.SetURL(&url);
    pane_.SetTree(&tree_);
    String first;
    ASSERT_TRUE(pane_.MapURLToLocalFile("http://www.example.com/find?q=1", first));
    EXPECT_EQ(Str(first), root_ + "wwwexamplecom/Query1.htm");
    // Were the mapper asked again, the taken name would make it answer
    // "Query2.htm".
    std::ofstream(Str(first)) << "answer";
    String second;
    ASSERT_TRUE(pane_.MapURLToLocalFile("http://www.example.com/find?q=1", second));
    EXPECT_EQ(Str(second), Str(first));
    String other;
    ASSERT_TRUE(pane_.MapURLToLocalFile("http://www.example.com/find?q=2", other));
    EXPECT_EQ(Str(other), root_ + "wwwexamplecom/Query2.htm");
}

// The pane's index of its tree's ids: the first element of each value in
// document order, the tree's later edits seen, and panes over two trees
// asked in turn each answering from its own tree.
TEST_F(PaneTest, ElementsByAttributeAreFoundInThePanesOwnTree) {
    // The attribute key the ids are stored under. Asking with kId + 1 finds nothing.
    constexpr std::uint32_t kId = 7;
    AttrElement* first = WithAttribute(E(20), kId, "a");
    AttrElement* second = WithAttribute(E(21), kId, "a");
    tree_.AppendChild(E(173, {E(1, {first, WithAttribute(E(22), kId, "b", 0), second})}));
    pane_.SetTree(&tree_);
    DocTree other(nullptr, nullptr);
    AttrElement* elsewhere = WithAttribute(E(23), kId, "a");
    other.AppendChild(E(173, {elsewhere}));
    BasePaneDoc otherPane;
    otherPane.SetTree(&other);
    // The second round asks again after both panes have answered once, so each pane must keep
    // answering from its own tree.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(pane_.FindElementByAttribute(kId, "a"), first);
        EXPECT_EQ(otherPane.FindElementByAttribute(kId, "a"), elsewhere);
    }
    EXPECT_NE(pane_.FindElementByAttribute(kId, "b"), nullptr);
    EXPECT_EQ(pane_.FindElementByAttribute(kId, "A"), nullptr);  // case counts
    EXPECT_EQ(pane_.FindElementByAttribute(kId + 1, "a"), nullptr);
    AttrElement* added = WithAttribute(E(24), kId, "c");
    // An element added after the first look-ups is found, so the index sees later edits.
    tree_.Root()->FirstChild()->AppendChild(added);
    EXPECT_EQ(pane_.FindElementByAttribute(kId, "c"), added);
    // Once first is unlinked, second is the first "a" in document order.
    first->Unlink();
    EXPECT_EQ(pane_.FindElementByAttribute(kId, "a"), second);
    // The unlinked node is no longer in the tree, so the test frees it.
    delete first;
}

}  // namespace
}  // namespace markup
