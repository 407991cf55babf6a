// BasePaneDoc: the document URL, its base, its local folder and the cache
// of linked URLs mapped to local files.
#include "markup/pane_doc.h"

#include "markup/attr_element.h"
#include "markup/node_finder.h"
#include "markup/node_iterators.h"
#include "markup/url_mapper.h"

namespace markup {

namespace {

constexpr std::uint32_t kBaseElement = 16;
constexpr std::uint32_t kBaseTarget = PackAttributeId(kBaseElement, 80);
constexpr std::uint32_t kFrameset = 57;
constexpr std::uint32_t kFrame = 58;

bool HasStoredType(const Node* node, std::uint32_t type) {
    const auto* element = DocElement::Of(node);
    return element && element->TypeId() == type;
}

std::string Key(const String& text) {
    return std::string(text.Text(), text.Length());
}

// The text up to and including its last "/" (all of it without one).
String UpToLastSlash(const String& text) {
    const std::int32_t at = text.ReverseFind('/');
    return at < 0 ? text : text.Left(static_cast<std::uint32_t>(at) + 1);
}

}  // namespace

BasePaneDoc::~BasePaneDoc() = default;

// The clone shares the tree and the frame nodes and gets its own copy of the URL. The base,
// local-file and loaded-document caches start empty in the clone. The caller owns the returned
// pointer.
BasePaneDoc* BasePaneDoc::Clone() const {
    auto clone = std::make_unique<BasePaneDoc>();
    clone->tree_ = tree_;
    if (url_) clone->url_ = std::make_unique<URLSpec>(*url_);
    clone->frameNode_ = frameNode_;
    clone->framesetNode_ = framesetNode_;
    if (tree_) tree_->AddPane(clone.get());
    return clone.release();
}

// Setting a tree or a URL drops the cached base, because it was worked out from the old one.
void BasePaneDoc::SetTree(DocTree* tree) {
    tree_ = tree;
    base_.reset();
    UpdateFileTime();
}

void BasePaneDoc::SetURL(const URLSpec* url) {
    url_.reset();
    base_.reset();
    if (url) url_ = std::make_unique<URLSpec>(*url);
    UpdateFileTime();
}

// Both a tree and a URL are needed. The tree's file time is set only when the URL maps to a local
// path whose times can be read.
void BasePaneDoc::UpdateFileTime() {
    if (!tree_ || !url_) return;
    String local;
    FileTime time;
    if (LocalPath(local) && FindFileTimes(local, time.low, time.high)) tree_->SetFileTime(time);
}

// A node of any other type is ignored and the old one kept. Null clears the frame node.
void BasePaneDoc::SetFrameNode(Node* node) {
    if (!node || HasStoredType(node, kFrame)) frameNode_ = node;
}

void BasePaneDoc::SetFramesetNode(Node* node) {
    if (!node || HasStoredType(node, kFrameset)) framesetNode_ = node;
}

bool BasePaneDoc::LocalPath(String& out) const {
    out.Empty();
    if (!url_) return false;
    return URLMapper::Instance().Resolve(url_->FullText(), url_->HostRef(), String(), out, true) &&
           !out.IsEmpty();
}

const BasePaneDoc::KnownBase& BasePaneDoc::Base() const {
    if (base_ && base_->tree == tree_ && base_->edits == TreeEdits()) return *base_;
    KnownBase known;
    known.tree = tree_;
    known.edits = TreeEdits();
    if (tree_ && tree_->Root()) {
        SubtreeIterator walk(tree_, tree_->Root());
        const AttrElementEvaluator isBase(kBaseElement, 0, String());
        NodeFinder finder(walk, isBase);
        if (const AttrElement* base = AsAttrElement(finder.First())) {
            if (const Attribute* target = base->FindAttribute(kBaseTarget, true)) known.href = target->value;
        }
    }
    known.found = !known.href.IsEmpty();
    known.url.Parse(url_ ? UpToLastSlash(url_->FullText()) : String());
    String href = known.href;
    if (known.found && MakeAbsolute(href, known.url)) known.url.Parse(UpToLastSlash(href));
    base_ = std::move(known);
    return *base_;
}

bool BasePaneDoc::FindBaseHref(String& out) const {
    const KnownBase& base = Base();
    out = base.href;
    return base.found;
}

URLSpec BasePaneDoc::GetBaseURL() const {
    return Base().url;
}

// False when the base URL maps to no path with a folder part.
bool BasePaneDoc::GetLocalFolder(String& out) const {
    const URLSpec base = GetBaseURL();
    String local;
    URLMapper::Instance().Resolve(base.FullText(), base.HostRef(), String(), local, false);
    out = StripFileName(local);
    return !out.IsEmpty();
}

// Answers are cached by the exact URL text, so the same text later returns the first answer even
// if the base has changed. A failed mapping is not cached and is tried again on the next call.
bool BasePaneDoc::MapURLToLocalFile(const String& url, String& out) {
    const std::string key = Key(url);
    if (auto hit = localFiles_.find(key); hit != localFiles_.end()) {
        out = hit->second.c_str();
        return true;
    }
    String folder;
    GetLocalFolder(folder);
    const URLSpec base = GetBaseURL();
    if (!URLMapper::Instance().Resolve(url, base.HostRef(), folder, out, true) || out.IsEmpty()) return false;
    localFiles_[key] = Key(out);
    return true;
}

DocTree* BasePaneDoc::LoadedDocument(const String& url) const {
    auto hit = loadedDocuments_.find(std::string(url.Text(), url.Length()));
    return hit == loadedDocuments_.end() ? nullptr : hit->second.get();
}

Node* BasePaneDoc::FindElementByAttribute(std::uint32_t attributeId, const String& value) {
    return attributeIndex_.Find(tree_, attributeId, value);
}

// True once a URL has been kept, even with a null tree. LoadedDocument then answers null.
bool BasePaneDoc::AskedForDocument(const String& url) const {
    return loadedDocuments_.count(std::string(url.Text(), url.Length())) != 0;
}

// Keeping a URL again replaces the earlier tree.
DocTree* BasePaneDoc::KeepLoadedDocument(const String& url, std::shared_ptr<DocTree> tree) {
    DocTree* kept = tree.get();
    loadedDocuments_[std::string(url.Text(), url.Length())] = std::move(tree);
    return kept;
}

}  // namespace markup
