// NodeTree: the cursor, insertion at the cursor and by path, and the edits
// that unwrap, merge, detach and delete nodes.
#include "markup/node_tree.h"

#include "markup/faults.h"

namespace markup {

// The tree owns each node linked to its root. Starting from the first of the root's siblings, each
// top-level node is unlinked and its subtree deleted.
NodeTree::~NodeTree() {
    Node* top = Root();
    if (!top) return;
    while (top->PreviousSibling()) top = top->PreviousSibling();
    while (top) {
        Node* next = top->NextSibling();
        top->Unlink();
        top->DeleteSubtree();
        top = next;
    }
}

// The anchor is some node of the tree, and the root is found by climbing from it. This means Root
// keeps up with edits that move the top of the tree. With no anchor, the answer is null.
Node* NodeTree::Root() const {
    Node* node = anchor_;
    if (!node) return nullptr;
    while (node->Parent()) node = node->Parent();
    return node;
}

// An empty tree counts as containing every node, null included. Otherwise the node must lie within
// the root.
bool NodeTree::Contains(const Node* node) const {
    Node* root = Root();
    return !root || (node && node->IsWithin(root));
}

// A node outside the tree leaves the cursor alone, unless the cursor itself has left the tree;
// then it returns to the root. In an empty tree the given node also becomes the anchor.
void NodeTree::SetCurrent(Node* node) {
    if (Contains(node)) {
        current_ = node;
        anchor_ = anchor_ ? Root() : node;
        return;
    }
    if (!Contains(current_)) current_ = anchor_ = Root();
}

// Current checks the cursor again on every call, because edits since the last call may have taken
// it out of the tree.
Node* NodeTree::Current() {
    SetCurrent(current_);
    return current_;
}

Node* NodeTree::GoRoot() {
    current_ = anchor_ = Root();
    return current_;
}

Node* NodeTree::GoParent() {
    Node* node = Current();
    if (!node || !node->Parent()) return nullptr;
    return current_ = node->Parent();
}

Node* NodeTree::GoPreviousSibling() {
    Node* node = Current();
    if (!node || !node->PreviousSibling()) return nullptr;
    return current_ = node->PreviousSibling();
}

void NodeTree::CheckInsertable(const Node* node, const Node* target) {
    if (!node || !node->IsFree()) throw InvalidArgumentFault();
    // Linking a node at a place inside its own subtree would make a cycle.
    if (target && target->IsWithin(node)) throw InvalidArgumentFault();
}

void NodeTree::Place(Node* node) {
    current_ = node;
    anchor_ = node;
}

// With no cursor the node becomes the tree's only node. Otherwise it is linked beside the cursor
// and becomes the cursor.
void NodeTree::InsertSibling(Node* node, bool after) {
    Node* at = Current();
    CheckInsertable(node, at);
    if (!at) {
        Place(node);
        return;
    }
    if (after) {
        at->InsertAfter(node);
    } else {
        at->InsertBefore(node);
    }
    current_ = node;
}

void NodeTree::AppendChild(Node* node) {
    InsertChild(node, kAppend);
}

// Indexes count from 0: index 0 puts the node first, and index 2 puts it after ChildAt(1), the
// second child.
void NodeTree::LinkChild(Node* parent, Node* node, std::uint32_t index) {
    Node* first = parent->FirstChild();
    if (!first) {
        parent->AppendChild(node);
    } else if (index == 0) {
        first->InsertBefore(node);
    } else {
        // ChildAt answers the last child for an index past the end.
        parent->ChildAt(index - 1)->InsertAfter(node);
    }
}

void NodeTree::InsertChild(Node* node, std::uint32_t index) {
    Node* at = Current();
    CheckInsertable(node, at);
    if (!at) {
        Place(node);
        return;
    }
    LinkChild(at, node, index);
    current_ = node;
}

// Every step but the last picks a child, walking down from the root. The last step is the index
// among the children of the node reached. For the path {1, 0}, the root's child 1 gets the node as
// its first child. A one-step path inserts under the root itself.
void NodeTree::InsertAtPath(Node* node, const Vector<std::uint32_t>& path) {
    const std::uint32_t count = path.Count();
    if (count == 0) throw InvalidArgumentFault();
    Node* at = Root();
    for (std::uint32_t i = 0; i + 1 < count; ++i) {
        const std::uint32_t* step = path.At(i);
        if (!step || !at || !at->FirstChild()) throw InvalidArgumentFault();
        at = at->ChildAt(*step);
    }
    const std::uint32_t* last = path.At(count - 1);
    if (!last) throw InvalidArgumentFault();
    CheckInsertable(node, at);
    if (!at) {
        Place(node);
        return;
    }
    current_ = at;
    anchor_ = Root();
    LinkChild(at, node, *last);
    current_ = node;
}

// Records, from the root down, how many siblings come before each level's node. A root gives an
// empty path. Passing a collected path to InsertAtPath puts a new node at that node's place.
void NodeTree::CollectPath(const Node* node, Vector<std::uint32_t>& path) const {
    while (path.Count()) path.DeleteLast();
    for (; node && node->Parent(); node = node->Parent()) path.Prepend(node->PreviousSiblingCount());
}

// Moves the next sibling's children, in their order, after the cursor's last child, then deletes
// the emptied sibling. Without a next sibling nothing changes. ForgetNodes runs before any link
// changes.
void NodeTree::MergeNextSibling() {
    Node* node = Current();
    if (!node) throw InvalidArgumentFault();
    Node* sibling = node->NextSibling();
    if (!sibling) return;
    ForgetNodes();
    Node* last = node->LastChild();
    while (Node* child = sibling->FirstChild()) {
        child->Unlink();
        if (last) {
            last->InsertAfter(child);
        } else {
            node->AppendChild(child);
        }
        last = child;
    }
    sibling->Unlink();
    delete sibling;
    // The anchor may have been the sibling.
    anchor_ = node;
}

// Unwraps the cursor: its children take its place in their order, then it is deleted. The cursor
// moves to its former first child, or failing that to its next sibling, its previous sibling, or
// its parent.
void NodeTree::RemoveCurrent() {
    Node* node = Current();
    if (!node) throw InvalidArgumentFault();
    ForgetNodes();
    Node* first = node->FirstChild();
    Node* next = node->NextSibling();
    Node* previous = node->PreviousSibling();
    Node* parent = node->Parent();
    while (Node* child = node->FirstChild()) {
        child->Unlink();
        node->InsertBefore(child);
    }
    node->Unlink();
    delete node;
    Place(first ? first : next ? next : previous ? previous : parent);
}

// A free cursor node is the whole tree, so it is taken as the root and the tree is left empty.
// Otherwise the subtree is unlinked and the caller owns it. The cursor moves to the next sibling,
// the previous sibling, or the parent.
Node* NodeTree::DetachCurrent() {
    Node* node = Current();
    if (!node) return nullptr;
    if (node->IsFree()) return TakeRoot();
    ForgetNodes();
    Node* next = node->NextSibling();
    Node* previous = node->PreviousSibling();
    Node* parent = node->Parent();
    node->Unlink();
    Place(next ? next : previous ? previous : parent);
    return node;
}

void NodeTree::DeleteCurrent() {
    if (Node* node = DetachCurrent()) node->DeleteSubtree();
}

// Leaves the tree with no anchor and no cursor and hands the root to the caller.
Node* NodeTree::TakeRoot() {
    ForgetNodes();
    Node* root = Root();
    anchor_ = nullptr;
    current_ = nullptr;
    return root;
}

}  // namespace markup
