// DocTree: what it attaches and owns, node creation through its factory,
// its panes, the end-of-parse placeholder fix-up, and the node finders.
#include "markup/doc_tree.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "markup/faults.h"
#include "markup/node_finder.h"
#include "markup/node_iterators.h"
#include "markup/pane_doc.h"
#include "markup/tree_dump.h"
#include "tree_fixtures.h"

namespace markup {
namespace {

using markup_test::CountedExtra;
using markup_test::E;
using markup_test::FakeDictionary;
using markup_test::RecordingCSSManager;
using markup_test::Str;
using markup_test::T;
using markup_test::TestFactory;
using markup_test::WithAttribute;

// Type id these tests use for the body element; dumps print it as "element 25", and a tree lacking
// it is left alone by Evaluate.
constexpr std::uint32_t kBody = 25;

// Counts live instances through a shared int, so a test can see whether the tree deleted a manager
// it adopted.
class CountedManager : public RecordingCSSManager {
  public:
    explicit CountedManager(int& live) : live_(live) { ++live_; }
    ~CountedManager() override { --live_; }

  private:
    int& live_;
};

// A manager passed by pointer is only attached, its document set to the tree, and it outlives the
// tree's scope; the option and the extras given as unique_ptr are owned by the tree, and live
// drops from 3 to 0 when it goes.
TEST(DocTreeParts, AttachesItsManagerAndOwnsWhatItShould) {
    int live = 0;
    RecordingCSSManager manager;
    {
        TestFactory factory;
        DocTree tree(&factory, &manager);
        EXPECT_EQ(manager.document, &tree);
        EXPECT_EQ(tree.StyleManager(), &manager);
        EXPECT_NE(tree.Scripts(), nullptr);
        EXPECT_EQ(tree.Dictionary(), nullptr);
        // A new tree starts with a zero file time, no option and key 1.
        EXPECT_EQ(tree.GetFileTime().low, 0u);
        EXPECT_EQ(tree.GetFileTime().high, 0u);
        EXPECT_EQ(tree.Option(), nullptr);
        EXPECT_EQ(tree.Key(), 1u);

        tree.SetOption(std::make_unique<CountedExtra>(live));
        tree.AppendChild(E(kKindDocument, {E(kBody, {T(kKindText, "x")})}));
        // Root() returns a Node*, so the cast is needed to reach SetExtra; one extra goes on the
        // root and one on its first child, which with the option makes three.
        static_cast<DocElement*>(tree.Root())->SetExtra(std::make_unique<CountedExtra>(live));
        static_cast<DocElement*>(tree.Root()->FirstChild())->SetExtra(std::make_unique<CountedExtra>(live));
        EXPECT_EQ(live, 3);
    }
    EXPECT_EQ(live, 0);
    // The single recorded call is the attach at construction; destroying the tree adds none.
    EXPECT_EQ(manager.calls.size(), 1u);  // attached once, never called by the tree again

    {
        DocTree tree(nullptr, nullptr);
        // Unlike the pointer given at construction, this manager is owned: it is attached to the
        // tree and deleted with it, as live returning to 0 shows.
        tree.AdoptStyleManager(std::make_unique<CountedManager>(live));
        EXPECT_EQ(static_cast<RecordingCSSManager*>(tree.StyleManager())->document, &tree);
        EXPECT_EQ(live, 1);
    }
    EXPECT_EQ(live, 0);
}

// CreateNode passes the tree's dictionary, set after construction, to the factory, which records
// type, quoted name and flags; the returned node is free (unlinked), so the caller owns it and
// holds it in a unique_ptr.
TEST(DocTreeParts, CreateNodeAsksTheFactoryWithTheTreesDictionary) {
    FakeDictionary dictionary;
    dictionary.entities["&nbsp;"] = "\xA0";
    TestFactory factory;
    DocTree tree(&factory, nullptr);
    tree.SetDictionary(&dictionary);
    std::unique_ptr<DocElement> entity(tree.CreateNode(kKindEntityReference, "&nbsp;", 0));
    ASSERT_NE(dynamic_cast<EntityElement*>(entity.get()), nullptr);
    EXPECT_EQ(Str(entity->Text()), "\xA0");  // resolved through the tree's dictionary
    EXPECT_TRUE(entity->IsFree());
    ASSERT_EQ(factory.calls.size(), 1u);
    EXPECT_EQ(factory.calls[0], "167 \"&nbsp;\" 0");

    DocTree bare(nullptr, nullptr);
    // A tree built without a factory throws IllegalUsageFault rather than returning null.
    EXPECT_THROW(bare.CreateNode(1, "", 1), IllegalUsageFault);
}

TEST(DocTreeParts, APaneIsListedOnce) {
    DocTree tree(nullptr, nullptr);
    BasePaneDoc pane;
    tree.AddPane(&pane);
    tree.AddPane(&pane);
    tree.AddPane(nullptr);
    // Three calls leave one pane, because a repeated pointer and nullptr are both ignored.
    EXPECT_EQ(tree.Panes().Count(), 1u);
}

// A node that counts the live ones, so that a test sees every node freed.
class LiveNode : public AttrElement {
  public:
    explicit LiveNode(int& live) : live_(live) { ++live_; }
    ~LiveNode() override { --live_; }

  private:
    int& live_;
};

// Nodes kept outside the tree are freed with it once, whichever way the
// edits after keeping them linked them: back into the tree, below or beside
// one another, or with the tree's own root moved below one of them.
TEST(DocTreeParts, NodesKeptOutsideAreFreedOnceWithTheTree) {
    // Seven nodes are made below: root, a, b, alone, back, first and second.
    int live = 0;
    {
        DocTree tree(nullptr, nullptr);
        auto* root = new LiveNode(live);
        auto* a = new LiveNode(live);
        auto* b = new LiveNode(live);
        tree.AppendChild(root);
        tree.AppendChild(a);
        a->AppendChild(b);

        auto* alone = new LiveNode(live);  // never linked
        tree.KeepOutside(alone);

        auto* back = new LiveNode(live);  // kept, then linked into the tree
        tree.KeepOutside(back);
        // Kept and then linked into the tree, it must still be freed only once.
        root->AppendChild(back);

        a->Unlink();  // taken out with its child, kept twice
        tree.KeepOutside(a);
        // Keeping the same node twice must not free it twice.
        tree.KeepOutside(a);

        auto* first = new LiveNode(live);  // a top level of two kept nodes
        auto* second = new LiveNode(live);
        tree.KeepOutside(second);
        // Links first beside second, so the pair forms one top level outside the tree, and both
        // are kept.
        second->InsertBefore(first);
        tree.KeepOutside(first);

        tree.KeepOutside(b);  // below a kept node
        tree.KeepOutside(root);  // a node of the tree
        EXPECT_EQ(live, 7);
    }
    // Zero means every constructor's increment was matched by one destructor.
    EXPECT_EQ(live, 0);

    {
        DocTree tree(nullptr, nullptr);
        auto* root = new LiveNode(live);
        tree.AppendChild(root);
        auto* holder = new LiveNode(live);
        tree.KeepOutside(holder);
        // AppendChild moves root, the tree's own top node, below the kept holder.
        holder->AppendChild(root);  // the tree now hangs below the kept node
        // The tree's root follows the new topmost ancestor, so holder now heads the tree and is
        // freed with it.
        EXPECT_EQ(tree.Root(), holder);
    }
    EXPECT_EQ(live, 0);
}

// The tree's namespace index forgets the nodes its edits delete or hand
// out: an element made later at a freed one's address declares nothing.
TEST(DocTreeParts, TheNamespaceIndexForgetsNodesTheEditsFree) {
    // Each edit frees or hands out the declaring element; the merge starts from before so that its
    // next sibling, declaring, is the one merged away.
    const struct {
        const char* edit;
        std::function<void(DocTree&, Node* before, Node* declaring)> apply;
    } edits[] = {
        {"RemoveCurrent", [](DocTree& t, Node*, Node* d) { t.SetCurrent(d); t.RemoveCurrent(); }},
        {"DeleteCurrent", [](DocTree& t, Node*, Node* d) { t.SetCurrent(d); t.DeleteCurrent(); }},
        {"MergeNextSibling", [](DocTree& t, Node* b, Node*) { t.SetCurrent(b); t.MergeNextSibling(); }},
        {"DetachCurrent", [](DocTree& t, Node*, Node* d) { t.SetCurrent(d); t.DetachCurrent()->DeleteSubtree(); }},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.edit);
        DocTree tree(nullptr, nullptr);
        AttrElement* before = E(2);
        AttrElement* declaring = E(3);
        // Declares prefix "p" on the second child, so the index gains an entry for that element.
        auto declaration = std::make_unique<Attribute>(0, String("xmlns:p"));
        declaration->value = "urn:old";
        declaring->AddAttribute(std::move(declaration));
        tree.AppendChild(E(1, {before, declaring}));
        // Asking once before the edit makes the index hold an entry for declaring's address.
        EXPECT_EQ(tree.Namespaces().Find("p", declaring, nullptr), "urn:old");
        // Kept only to compare addresses; it is never dereferenced after the edit.
        const Node* freed = declaring;
        e.apply(tree, before, declaring);
        // The allocator mostly hands the freed block out again at once.
        bool reused = false;
        // Up to four fresh elements are made; an entry left behind would show only when one lands
        // at the freed address, and every fresh one must still declare nothing.
        for (int i = 0; i < 4 && !reused; ++i) {
            AttrElement* fresh = E(3);
            // AppendChild appends below the current node, so moving to the root each time puts
            // every fresh element under the root rather than under the previous one.
            tree.GoRoot();
            tree.AppendChild(fresh);
            reused = fresh == freed;
            EXPECT_EQ(tree.Namespaces().Find("p", fresh, nullptr), "");
        }
    }
}

// document(html(head, body(...)))
class EvaluateTest : public testing::Test {
  protected:
    // Built with the fixture's factory so that nodes Evaluate(true) creates are recorded in
    // factory_.calls.
    EvaluateTest() : tree_(&factory_, nullptr) {}
    // Builds the document with the body's children.
    DocElement* Build(std::initializer_list<Node*> bodyChildren) {
        body_ = E(kBody, bodyChildren);
        // The tree is empty, so the document becomes its root, with element 1 holding 2 and the
        // body.
        tree_.AppendChild(E(kKindDocument, {E(1, {E(2), body_})}));
        return body_;
    }
    std::string Body() { return DumpSubtree(*body_, nullptr); }

    TestFactory factory_;
    DocTree tree_;
    DocElement* body_ = nullptr;
};

TEST_F(EvaluateTest, RestoreOnAnEmptyBodyAddsAPlaceholderWithANoBreakSpace) {
    Build({});
    // Without restoring, an empty body stays empty.
    tree_.Evaluate(false);
    EXPECT_EQ(body_->FirstChild(), nullptr);
    tree_.Evaluate(true);
    EXPECT_EQ(Body(),
              "element 25\n"
              "  element 159\n"
              "    entity 167 name=\"&nbsp;\"\n");
    // A second restore finds the body ending in a placeholder and adds nothing, so the count stays
    // 1.
    tree_.Evaluate(true);  // the body now ends in a placeholder: nothing more
    EXPECT_EQ(body_->ChildCount(), 1u);
}

TEST_F(EvaluateTest, RestoreAfterOtherContentAddsABarePlaceholder) {
    Build({E(30)});
    tree_.Evaluate(true);
    EXPECT_EQ(Body(),
              "element 25\n"
              "  element 30\n"
              "  element 159\n");
    // One factory call for the placeholder alone; the empty body above needs a second for its
    // no-break space.
    EXPECT_EQ(factory_.calls.size(), 1u);
}

TEST_F(EvaluateTest, EmptyPlaceholderIsDetachedAndPutBackInTheSamePlace) {
    DocElement* placeholder = E(kKindPlaceholder, {T(kKindText, "\xA0")});
    Build({E(30), placeholder});
    Node* cursor = body_->FirstChild();
    tree_.SetCurrent(cursor);
    const std::string before = DumpTree(tree_, nullptr);

    // The empty placeholder is detached and held while it is free; the cursor is on a sibling
    // outside it, so Current stays where it was.
    tree_.Evaluate(false);
    EXPECT_EQ(tree_.HeldPlaceholder(), placeholder);
    EXPECT_TRUE(placeholder->IsFree());
    EXPECT_EQ(body_->ChildCount(), 1u);
    EXPECT_EQ(tree_.Current(), cursor);

    // Restoring puts back the same held object, not a new one: the dump matches the saved one and
    // the factory is never called.
    tree_.Evaluate(true);
    EXPECT_EQ(tree_.HeldPlaceholder(), nullptr);
    EXPECT_EQ(body_->LastChild(), placeholder);
    EXPECT_EQ(DumpTree(tree_, nullptr), before);
    EXPECT_EQ(tree_.Current(), cursor);
    EXPECT_TRUE(factory_.calls.empty());
}

// A placeholder is detached when it has no children, a single "\xA0" text, or only a plain Node;
// real text, two spaces or an element keep it in the tree.
TEST_F(EvaluateTest, OnlyEmptyPlaceholdersAreDetached) {
    struct Row {
        const char* label;
        std::function<Node*()> make;
        bool detached;
    };
    const Row rows[] = {
        {"nothing inside", [] { return E(kKindPlaceholder); }, true},
        {"only a lone no-break space", [] { return E(kKindPlaceholder, {T(kKindText, "\xA0")}); }, true},
        {"real text", [] { return E(kKindPlaceholder, {T(kKindText, "x")}); }, false},
        {"two spaces",
         [] {
             return E(kKindPlaceholder, {T(kKindText, "\xA0"), T(kKindText, "\xA0")});
         },
         false},
        {"an element", [] { return E(kKindPlaceholder, {E(30)}); }, false},
        {"a plain node", [] { return E(kKindPlaceholder, {new Node}); }, true},
    };
    for (const Row& r : rows) {
        TestFactory factory;
        DocTree tree(&factory, nullptr);
        Node* placeholder = r.make();
        tree.AppendChild(E(kKindDocument, {E(kBody, {placeholder})}));
        tree.Evaluate(false);
        EXPECT_EQ(tree.HeldPlaceholder() == placeholder, r.detached) << r.label;
    }
}

TEST_F(EvaluateTest, CursorInsideTheDetachedPlaceholderGoesToTheRoot) {
    DocElement* space = T(kKindText, "\xA0");
    Build({E(kKindPlaceholder, {space})});
    tree_.SetCurrent(space);
    // The cursor stood inside the subtree being detached, so it is moved to the root rather than
    // left in a free subtree.
    tree_.Evaluate(false);
    EXPECT_EQ(tree_.Current(), tree_.Root());
    EXPECT_EQ(static_cast<DocElement*>(tree_.Root())->TypeId(), kKindDocument);
}

TEST_F(EvaluateTest, ASecondEmptyPlaceholderStaysWhileOneIsHeld) {
    DocElement* first = E(kKindPlaceholder);
    Build({E(30), first});
    tree_.Evaluate(false);
    tree_.SetCurrent(body_);
    DocElement* second = E(kKindPlaceholder);
    tree_.AppendChild(second);
    // One placeholder is already held, so this second empty one is left in the body.
    tree_.Evaluate(false);
    EXPECT_EQ(tree_.HeldPlaceholder(), first);
    EXPECT_EQ(body_->LastChild(), second);
    // Destroying the tree frees the held one too (checked by the sanitizer build).
}

TEST_F(EvaluateTest, APlaceholderWhosePlaceIsGoneGoesWhereANewOneWould) {
    DocElement* placeholder = E(kKindPlaceholder);
    Build({E(30, {E(31)}), placeholder});
    // The placeholder's place is recorded as child 0 of the document, child 1 of html, child 1 of
    // body.
    tree_.Evaluate(false);
    // The path was (0, 1, 1); a new html without children breaks its second step.
    tree_.SetCurrent(tree_.Root()->FirstChild());
    tree_.DeleteCurrent();
    tree_.SetCurrent(tree_.Root());
    tree_.AppendChild(E(kBody));
    tree_.Evaluate(true);
    EXPECT_EQ(tree_.HeldPlaceholder(), nullptr);
    // After the edits the document holds only the new empty body, so the held placeholder becomes
    // that body's first child, reused without a factory call.
    EXPECT_EQ(tree_.Root()->FirstChild()->FirstChild(), placeholder);
    EXPECT_TRUE(factory_.calls.empty());
}

TEST(EvaluateEdges, TreesWithoutBodyOrNodesAreLeftAlone) {
    TestFactory factory;
    DocTree empty(&factory, nullptr);
    // A tree with no nodes stays empty; the body check below adds nothing either.
    empty.Evaluate(true);
    EXPECT_EQ(empty.Root(), nullptr);
    DocTree noBody(&factory, nullptr);
    noBody.AppendChild(E(kKindDocument, {E(1)}));
    noBody.Evaluate(true);
    // With no body element the tree is dumped unchanged and the factory is never asked.
    EXPECT_EQ(DumpTree(noBody, nullptr), "element 173 name=\"#document\"\n  element 1\n");
    EXPECT_TRUE(factory.calls.empty());
}

// A factory that runs the fix-up again while the fix-up creates a node.
class ReentrantFactory : public TestFactory {
  public:
    // Calls Evaluate(true) on the same tree from inside the creation that Evaluate itself started.
    DocElement* Create(DictionaryBase* dictionary, std::uint32_t typeId, const String* name,
                       int keepFlags) override {
        if (tree) tree->Evaluate(true);
        return TestFactory::Create(dictionary, typeId, name, keepFlags);
    }
    // Set after the tree is built, because the tree needs the factory first.
    DocTree* tree = nullptr;
};

TEST(EvaluateEdges, ANestedCallDoesNothing) {
    ReentrantFactory factory;
    DocTree tree(&factory, nullptr);
    factory.tree = &tree;
    tree.AppendChild(E(kKindDocument, {E(kBody)}));
    tree.Evaluate(true);
    // Two calls for one placeholder and its no-break space, and a body with one child, show that
    // the nested call added nothing.
    EXPECT_EQ(factory.calls.size(), 2u);  // the placeholder and its no-break space, once
    EXPECT_EQ(tree.Root()->FirstChild()->ChildCount(), 1u);
}

class FinderTest : public testing::Test {
  protected:
    // In pre-order the positions are: document 0, element 10 at 1, its child 11 ("x") at 2, 11
    // ("Y") at 3, 12 at 4, its child 11 at 5, and 146 at 6.
    FinderTest() {
        // document(a(b#x), b#Y, c(b), 146)
        tree_.AppendChild(
            E(kKindDocument, {E(10, {WithAttribute(E(11), 0x0B0007, "x")}), WithAttribute(E(11), 7, "Y"),
                              E(12, {WithAttribute(E(11), 7, "y", 0)}), E(146)}));
    }
    std::string FindAll(NodeIterator& it, const NodeEvaluator& test) {
        NodeFinder finder(it, test);
        std::string out;
        // Records type@position for each match, taken from the iterator as the match is returned.
        for (Node* n = finder.First(); n; n = finder.Next()) {
            const auto* element = static_cast<DocElement*>(n);
            out += std::to_string(element->TypeId()) + "@" + std::to_string(it.Position()) + " ";
        }
        return out;
    }
    DocTree tree_{nullptr, nullptr};
};

TEST_F(FinderTest, FindsByTypeList) {
    NodeIterator all(tree_);
    EXPECT_EQ(FindAll(all, DocElementEvaluator{11, 146}), "11@2 11@3 11@5 146@6 ");
    NodeIterator again(tree_);
    // An empty type list matches nothing, while a default NodeEvaluator below matches every node.
    EXPECT_EQ(FindAll(again, DocElementEvaluator{}), "");
    NodeIterator everything(tree_);
    EXPECT_EQ(FindAll(everything, NodeEvaluator()), "173@0 10@1 11@2 11@3 12@4 11@5 146@6 ");
    // The first node itself can pass; an ended walk answers null again.
    SubtreeIterator subtree(&tree_, tree_.Root()->ChildAt(2));
    const DocElementEvaluator isC{12};
    NodeFinder finder(subtree, isC);
    EXPECT_EQ(finder.First(), tree_.Root()->ChildAt(2));
    EXPECT_EQ(finder.Next(), nullptr);
    EXPECT_EQ(finder.Next(), nullptr);
}

TEST_F(FinderTest, FindsByAttribute) {
    struct Row {
        std::uint32_t type;
        std::uint32_t attribute;
        const char* value;
        const char* found;
    };
    // Rows 1 and 3 show a query for id 7 also matching the element declared with 0x0B0007, whose
    // value "x" matches "X" whatever its case; row 4 shows the packed query matches that element
    // only, and with id 0 the value is not looked at.
    const Row rows[] = {
        {11, 7, "", "11@2 11@3 "},   // unspecified values do not count
        {11, 7, "y", "11@3 "},       // any case
        {0, 7, "X", "11@2 "},        // any type
        {0, 0x0B0007, "", "11@2 "},  // a packed id must match whole
        {11, 0, "ignored", "11@2 11@3 11@5 "},
        {12, 0, "", "12@4 "},
    };
    for (const Row& r : rows) {
        NodeIterator all(tree_);
        // A fresh iterator is needed for each row, because FindAll runs it to the end.
        EXPECT_EQ(FindAll(all, AttrElementEvaluator(r.type, r.attribute, r.value)), r.found)
            << r.type << " " << r.attribute << " " << r.value;
    }
}

}  // namespace
}  // namespace markup
