// The import side's state: the structures open on each drawing handle, the
// callback records, pattern tiles drawn through the module, and the
// description and balance made from them.
#include "host/import/import_host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <utility>

#include "description.h"
#include "host/file_checks.h"
#include "handle_numbers.h"
#include "json_text.h"
#include "text_sink.h"
#include "record_text.h"
#include "../utf8.h"
#include "platform/files.h"
#include "platform/files_read.h"
#include "platform/staged_outputs.h"

namespace host::import {

// Defined among the drawing entries: it fills each drawing slot with an entry that finds this side
// through CurrentImport, and the constructor hands the filled table to the host as its callback
// record.
void FillDrawingTable(svgf::HostDrawingTable& table);

namespace {

// Which import side belongs to which host.
std::mutex g_hostsLock;
// A function-local static, so the list exists on first use from any entry; every read or change of
// it (CurrentImport, the constructor, the destructor) is made under g_hostsLock.
std::vector<std::pair<const StandInHost*, ImportHost*>>& Hosts() {
    static std::vector<std::pair<const StandInHost*, ImportHost*>> hosts;
    return hosts;
}

// A path made absolute (as it is where that cannot be done) and plain:
// how the description names a picture, and a picture is known by where it
// cannot be looked at.
std::string PlainAbsolute(const std::string& path) {
    // When absolute() fails, the path is made plain as given, so the result may stay relative;
    // either way "a/./b/../c.png" comes out as "a/c.png".
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return (error ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

}  // namespace

// A linear search of the registered pairs; nullptr when no host is current or the current one has
// no import side, and each drawing entry then does nothing and still answers 1.
ImportHost* CurrentImport() {
    const StandInHost* current = CurrentHost();
    if (current == nullptr) return nullptr;
    std::lock_guard<std::mutex> lock(g_hostsLock);
    for (const auto& [host, import] : Hosts()) {
        if (host == current) return import;
    }
    return nullptr;
}

// One open structure of a drawing handle: a group, a clip, or one whose
// members go to the structure around it (the bottom of every handle, and
// structures past the deepest level the description takes).
struct ImportHost::Structure {
    bool clip = false;
    // An inlined structure writes no text of its own; Writing skips it, so its members join the
    // nearest written structure below it.
    bool inlined = false;
    MemberList list;
};

// A drawing handle: the page's, or a pattern tile's while the module draws it.
// Its text is written as it is drawn; the bottom structure is the layer's
// (or the tile's) and never closes. A tile's text goes straight into the
// fill being written around it, so that nested tiles are written once, in
// place; the handle whose object is being written takes nothing else
// meanwhile.
struct ImportHost::Target {
    // CallbackOf follows these parents up to 0, so a tile draws with its maker's record unless one
    // is installed on the tile itself.
    svgf::HostHandle parent = 0;  // the handle whose fill made the tile (0: the page)
    Placement placement;
    std::vector<Structure> stack;
    TextSink text;                // the page's
    // For the page this is its own text; for a tile it is the sink of the fill being written, so
    // the tile's objects land inside that fill.
    TextSink* out = &text;        // where the text goes
    // While above 0, FindTarget refuses any drawing on this handle, since its text is open
    // mid-object around the tile.
    int tilesOpen = 0;            // tiles of this handle's objects being drawn
};

// Binds the handle whose style is being written, so a pattern tile met in that style is drawn
// through DrawTile with that handle as its parent.
class ImportHost::Tiles final : public TileSource {
  public:
    Tiles(ImportHost& host, svgf::HostHandle handle) : host_(host), handle_(handle) {}
    bool DrawTile(const svgf::HostPatternTileBlock& block, int level, TextSink& out) override {
        return host_.DrawTile(handle_, block, level, out);
    }

  private:
    ImportHost& host_;
    svgf::HostHandle handle_;
};

// The order matters: the table is filled before its address is handed over, the pair is registered
// so CurrentImport finds this side, and Reset then builds the page's target.
ImportHost::ImportHost(StandInHost& host) : host_(host), lastTerms_(std::make_unique<MatrixTerms>()) {
    FillDrawingTable(table_);
    {
        std::lock_guard<std::mutex> lock(g_hostsLock);
        Hosts().emplace_back(&host_, this);
    }
    RegisterImportServices(host_.Services());
    host_.Context().callbackRecord = &table_;
    Reset();
}

// Clears only the context fields that still point into this object, so a later import side's
// settings are kept; the host goes back to its default services.
ImportHost::~ImportHost() {
    if (host_.Context().callbackRecord == &table_) host_.Context().callbackRecord = nullptr;
    if (host_.Context().fileName == document_.data()) host_.Context().fileName = nullptr;
    RemoveImportServices(host_.Services());
    RegisterDefaultServices(host_.Services());
    std::lock_guard<std::mutex> lock(g_hostsLock);
    auto& hosts = Hosts();
    hosts.erase(std::remove_if(hosts.begin(), hosts.end(), [this](const auto& p) { return p.second == this; }),
                hosts.end());
}

void ImportHost::SetDocument(const std::string& svgPath) {
    // Held as a member because the context keeps only a pointer into this string; it stays valid
    // until the next call or the destructor.
    document_ = svgPath;
    host_.Context().fileName = document_.data();
}

void ImportHost::SetPage(const svgf::HostRect& page) {
    page_ = page;
    pageSet_ = true;
}

svgf::HostRect ImportHost::Page() const {
    // An explicit page comes first; next the measured page, only when it starts at 0,0 and has
    // positive sides; last the drawn extent's top and right, clamped to 0..INT32_MAX-1. An extent
    // whose right is -50 clamps to 0 and so gets the 254000 width.
    if (pageSet_) return page_;
    // The page the import measured, from the user space's origin.
    const svgf::HostRect& told = host_.Context().pageRect;
    if (told.left == 0 && told.bottom == 0 && told.right > 0 && told.top > 0) return told;
    svgf::HostRect page{0, 0, 0, 0};
    constexpr int32_t kMost = INT32_MAX - 1;  // what the description's reader takes
    if (haveExtent_) page = {0, std::clamp(extent_.top, 0, kMost), std::clamp(extent_.right, 0, kMost), 0};
    // A page needs a size; an empty drawing gets an inch.
    if (page.right <= 0) page.right = 254000;
    if (page.top <= 0) page.top = 254000;
    return page;
}

// Every piece of per-import state is cleared; the host's handle is set to kDrawingHandle only when
// none is set yet, and the page's target starts with its one bottom structure, which never closes.
void ImportHost::Reset() {
    log_.Clear();
    warnings_.clear();
    problems_.clear();
    targets_.clear();
    callbacks_.clear();
    families_.clear();
    textObjects_.clear();
    imageHandles_.clear();
    pictures_.clear();
    keptPictures_.clear();
    pictureOfFile_.clear();
    failedPictures_.clear();
    nextTile_ = 0;
    drawn_ = 0;
    nextImageHandle_ = 0;
    tileNesting_ = 0;
    haveExtent_ = false;
    host_.Context().pageRect = {};
    if (host_.Context().hostHandle == 0) host_.Context().hostHandle = kDrawingHandle;
    mainHandle_ = host_.Context().hostHandle;
    auto main = std::make_unique<Target>();
    main->stack.push_back(Structure{});
    if (spilling_) main->text.UseFile();
    targets_.emplace(mainHandle_, std::move(main));
}

// Switching on moves the page's text to a file at once; switching off does not move it back, and
// the flag takes effect again only at the next Reset.
void ImportHost::SetSpilling(bool spilling) {
    spilling_ = spilling;
    if (const auto main = targets_.find(mainHandle_); spilling && main != targets_.end())
        main->second->text.UseFile();
}

// Records a problem and answers nullptr for an unknown handle or one whose tile is being drawn;
// every caller then drops the call.
ImportHost::Target* ImportHost::FindTarget(svgf::HostHandle handle, const char* what) {
    const auto it = targets_.find(handle);
    if (it == targets_.end()) {
        problems_.push_back(std::string(what) + " on handle " + LogHex(handle) + ", which is not a drawing");
        return nullptr;
    }
    if (it->second->tilesOpen > 0) {
        problems_.push_back(std::string(what) + " on handle " + LogHex(handle) +
                            " while one of its pattern tiles was being drawn");
        return nullptr;
    }
    return it->second.get();
}

svgf::HostPoint ImportHost::OffsetOf(const Target& target) {
    return target.placement.offset;
}

// The record a handle has until the module installs one: it draws nothing and answers 0. DrawTile
// refuses it, and Balance counts it, with all words 0, as restored.
int32_t SVGF_CALL ImportHost::HostOwnCallback(svgf::HostHandle, uintptr_t, uintptr_t) {
    return 0;
}

// A static, so the reference returned stays valid after the call.
const svgf::HostCallbackRecord& ImportHost::CallbackOf(svgf::HostHandle handle) const {
    static const svgf::HostCallbackRecord own{&HostOwnCallback, {0, 0, 0, 0}};
    // A tile's handle draws with the record of the handle it was made for.
    for (svgf::HostHandle h = handle; h != 0;) {
        if (const auto it = callbacks_.find(h); it != callbacks_.end()) return it->second;
        const auto target = targets_.find(h);
        h = target == targets_.end() ? 0 : target->second->parent;
    }
    return own;
}

void ImportHost::OnExchangeCallback(svgf::HostHandle handle, const svgf::HostCallbackRecord* install,
                                    svgf::HostCallbackRecord* previous) {
    // Read before anything is installed, so the previous record returned is the one in effect,
    // possibly inherited from a tile's maker.
    const svgf::HostCallbackRecord before = CallbackOf(handle);
    const size_t line = log_.Line("ExchangeCallback handle=" + LogHex(handle) +
                                  " install=" + LogCallbackRecord(install, &HostOwnCallback));
    log_.AppendTo(line, " -> previous=" + LogCallbackRecord(&before, &HostOwnCallback));
    if (targets_.count(handle) == 0) {
        problems_.push_back("a callback record exchanged on handle " + LogHex(handle) + ", which is not a drawing");
        return;
    }
    // A null install only reads the record, so the module can ask for it without changing it.
    if (install != nullptr) callbacks_[handle] = *install;
    if (previous != nullptr) *previous = before;
}

MemberList& ImportHost::Writing(Target& target) {
    size_t at = target.stack.size() - 1;
    while (at > 0 && target.stack[at].inlined) --at;
    return target.stack[at].list;
}

void ImportHost::Open(svgf::HostHandle handle, bool clip, std::string head) {
    Target* target = FindTarget(handle, clip ? "a clip pushed" : "a group begun");
    if (target == nullptr) return;
    const int aroundLevel = target->stack.back().list.level;
    Structure s;
    s.clip = clip;
    // A clip with no shape (its head is empty) or a structure deeper than kMaxStructureLevel is
    // still pushed, so that its pop finds a match; it writes nothing and keeps the surrounding
    // level.
    s.inlined = head.empty() || aroundLevel + 1 > kMaxStructureLevel;
    if (!head.empty() && s.inlined) {
        warnings_.push_back(std::string(clip ? "a clip" : "a group") + " deeper than " +
                            Int(kMaxStructureLevel) + " levels went to the structure around it" +
                            (clip ? ", unclipped" : ""));
    }
    // A written structure sits one level deeper: under the bottom at level 0 it takes level 1.
    s.list.level = s.inlined ? aroundLevel : aroundLevel + 1;
    if (!s.inlined) {
        // Keyed, so its first member writes ", \"objects\": [" after the head, and MembersEnd
        // closes that array and the brace.
        s.list.keyed = true;
        BeginMember(Writing(*target), std::string(), *target->out);
        target->out->Append("{" + head);
    }
    target->stack.push_back(std::move(s));
}

void ImportHost::CloseTop(Target& target) {
    const Structure& s = target.stack.back();
    // An inlined structure opened no text, so it closes none.
    if (!s.inlined) target.out->Append(MembersEnd(s.list));
    target.stack.pop_back();
}

void ImportHost::Close(svgf::HostHandle handle, bool clip) {
    Target* target = FindTarget(handle, clip ? "a clip popped" : "a group ended");
    if (target == nullptr) return;
    // Index 0 is the bottom structure, which is never popped; a stray pop or a mismatched kind
    // leaves the stack as it was.
    if (target->stack.size() < 2) {
        problems_.push_back(std::string(clip ? "a clip popped" : "a group ended") + " on handle " +
                            LogHex(handle) + " with none open");
        return;
    }
    if (target->stack.back().clip != clip) {
        problems_.push_back(std::string(clip ? "a clip popped" : "a group ended") + " on handle " +
                            LogHex(handle) + " while a " + (clip ? "group" : "clip") + " is open inside it");
        return;
    }
    CloseTop(*target);
}

std::string ImportHost::OpenEnds(const Target& target) {
    // Structures still open end where the drawing stopped.
    std::string out;
    // Innermost first and down to index 1 only: the bottom's list is closed by the caller,
    // DocumentTail for the page and DrawTile for a tile.
    for (size_t at = target.stack.size() - 1; at > 0; --at) {
        if (!target.stack[at].inlined) out += MembersEnd(target.stack[at].list);
    }
    return out;
}

void ImportHost::WriteStyle(Target& target, svgf::HostHandle handle, const svgf::HostAttributes* attributes,
                            TextSink& out) {
    // An object may stand up to two levels below its structure (a link, a
    // text's transform); its pattern tiles one further.
    Tiles tiles(*this, handle);
    // Raised while the style is written, because tiles drawn for it write into this handle's open
    // object; any object the module draws on this handle meanwhile is refused.
    ++target.tilesOpen;
    WriteStyleMembers(attributes, target.stack.back().list.level + 2, tiles, warnings_, out);
    --target.tilesOpen;
}

void ImportHost::AddItem(Target& target, std::string json, const svgf::HostAttributes* attributes) {
    BeginItem(target, attributes).Append(json);
}

TextSink& ImportHost::BeginItem(Target& target, const svgf::HostAttributes* attributes) {
    // The attributes' link goes to BeginMember, so neighbours under one link share one link
    // object; drawn_ counts each object.
    BeginMember(Writing(target), LinkOf(attributes), *target.out);
    ++drawn_;
    return *target.out;
}

void ImportHost::Extend(const Target& target, const svgf::HostRect& box) {
    // Only the page's drawing sets the extent that Page falls back on; objects inside tiles are
    // left out.
    if (&target != targets_.at(mainHandle_).get()) return;
    // Normalised so that top is the larger y: {left 10, top 0, right -5, bottom 20} becomes {-5,
    // 20, 10, 0}.
    const svgf::HostRect b{std::min(box.left, box.right), std::max(box.top, box.bottom),
                           std::max(box.left, box.right), std::min(box.top, box.bottom)};
    if (!haveExtent_) {
        extent_ = b;
        haveExtent_ = true;
        return;
    }
    extent_ = {std::min(extent_.left, b.left), std::max(extent_.top, b.top), std::max(extent_.right, b.right),
               std::min(extent_.bottom, b.bottom)};
}

bool ImportHost::DrawTile(svgf::HostHandle handle, const svgf::HostPatternTileBlock& block, int level,
                          TextSink& out) {
    const svgf::HostCallbackRecord record = CallbackOf(handle);
    // The own record, or a null callback, means the module never installed a way to draw tiles.
    if (record.callback == nullptr || record.callback == &HostOwnCallback) {
        warnings_.push_back("a pattern tile had no callback to be drawn through; it is empty");
        return false;
    }
    // tileNesting_ counts tiles drawn inside one another across all handles; level is the depth in
    // the description.
    if (tileNesting_ >= kMaxTileNesting || level > kMaxTileLevel) {
        warnings_.push_back("a pattern tile nested too deep was left empty");
        log_.Line("DrawTile handle=" + LogHex(handle) + " refused: nested too deep");
        return false;
    }
    const uint32_t number =
        NextHandleNumber(nextTile_, [&](uint32_t n) { return targets_.count(kTileHandleTag | n) != 0; });
    // NextHandleNumber answers 0 when every number under the tile tag is taken.
    if (number == 0) {
        warnings_.push_back("a pattern tile was left empty: every tile handle is in use");
        return false;
    }
    const svgf::HostHandle tile = kTileHandleTag | number;
    auto target = std::make_unique<Target>();
    target->parent = handle;
    const svgf::HostRect box = block.box;
    // A box from the range's low end cannot be moved to 0: its objects go
    // as far as the range lets them.
    const auto negated = [](int32_t v) { return v == INT32_MIN ? INT32_MAX : -v; };
    // Moves the tile box's low corner to 0,0: a box from x 100, y 50 gets offset (-100, -50).
    target->placement.offset = {negated(std::min(box.left, box.right)), negated(std::min(box.top, box.bottom))};
    target->placement.level = level;
    target->out = &out;
    Structure bottom;
    bottom.list.level = level;
    // Without lines, the tile's objects are written ", "-separated inside the fill's text.
    bottom.list.lines = false;
    bottom.list.keyed = true;    // the objects follow the fill's head,
    bottom.list.closes = false;  // which goes on after them
    target->stack.push_back(std::move(bottom));
    // The reference stays valid after the move into the map, since the map holds the owning
    // pointer.
    Target& drawing = *target;
    targets_.emplace(tile, std::move(target));

    const size_t line = log_.Line("DrawTile handle=" + LogHex(handle) + " target=" + LogHex(tile) +
                                  " tile=" + (block.tile != 0 ? "set" : "null") + " value=" + Int(record.word[0]));
    log_.Indent();
    ++tileNesting_;
    // The module draws the tile on the tile handle, through the drawing entries, into the fill's
    // sink.
    const int32_t answer = record.callback(tile, block.tile, record.word[0]);
    --tileNesting_;
    log_.Outdent();
    log_.AppendTo(line, " -> " + Int(answer));

    if (drawing.stack.size() > 1) {
        problems_.push_back("a pattern tile left " + Int(drawing.stack.size() - 1) + " structures open");
    }
    // Closes whatever the module left open and then the tile's bottom list, so the fill's text
    // stays well formed; the callback's answer does not change the result.
    out.Append(OpenEnds(drawing) + MembersEnd(drawing.stack.front().list));
    targets_.erase(tile);
    // A record the module installed on the tile handle would otherwise outlive the tile and show
    // in Balance.
    callbacks_.erase(tile);
    return true;
}

int32_t ImportHost::FontValue(const std::string& family) {
    HostFonts* fonts = host_.Fonts();
    if (fonts == nullptr || family.empty()) return 0;
    const int32_t id = fonts->FontId(family);
    // One id is one family: each text's run names it again.
    families_.try_emplace(id, family);
    return id;
}

const std::string* ImportHost::FamilyOf(int32_t font) const {
    const auto it = families_.find(font);
    return it == families_.end() ? nullptr : &it->second;
}

svgf::HostHandle ImportHost::OpenImageHandle(svgf::HostImageCallbackBlock* block) {
    const uint32_t number = NextHandleNumber(
        nextImageHandle_, [&](uint32_t n) { return imageHandles_.count(kImageHandleTag | n) != 0; });
    if (number == 0) {
        warnings_.push_back("an image was not loaded: every image handle is in use");
        return 0;
    }
    const svgf::HostHandle handle = kImageHandleTag | number;
    imageHandles_[handle] = block;
    return handle;
}

svgf::HostImageCallbackBlock* ImportHost::ImageBlock(svgf::HostHandle handle) const {
    const auto it = imageHandles_.find(handle);
    return it == imageHandles_.end() ? nullptr : it->second;
}

ImportHost::PictureFileKey ImportHost::PictureKey(const std::string& path) {
    PictureFileKey key;
    // A readable file identity lets two spellings of one file share a key; otherwise the plain
    // absolute path is the key.
    if (IdentityOf(path, key.identity)) return key;
    key.path = PlainAbsolute(path);
    return key;
}

svgf::HostWord ImportHost::PictureOf(const PictureFileKey& key) const {
    const auto it = pictureOfFile_.find(key);
    return it != pictureOfFile_.end() ? it->second : 0;
}

const ImportHost::PictureFailureNote* ImportHost::PictureFailure(const PictureFileKey& key) const {
    const auto it = failedPictures_.find(key);
    return it != failedPictures_.end() ? &it->second : nullptr;
}

void ImportHost::NotePictureFailure(const PictureFileKey& key, const std::string& path, std::string cause) {
    // Only the first failure's cause is kept for a key.
    failedPictures_.try_emplace(key, PictureFailureNote{path, std::move(cause)});
}

svgf::HostWord ImportHost::AddPicture(const PictureFileKey& key, const std::string& path) {
    // Pictures live to the end of the import: one per file keeps them within
    // their numbers.
    if (const auto it = pictureOfFile_.find(key); it != pictureOfFile_.end()) return it->second;
    if (pictures_.size() >= kHandleNumbers) {
        warnings_.push_back("an image was not loaded: more image files than the host has picture handles for");
        return 0;
    }
    // Numbered in the order first seen: the first picture is kPictureTag|1.
    const svgf::HostWord picture = kPictureTag | static_cast<svgf::HostWord>(pictures_.size() + 1);
    pictureOfFile_.emplace(key, picture);
    // The description names it by its absolute path, made plain.
    pictures_[picture] = PlainAbsolute(path);
    // A file in the temporary folder is the module's, gone after the
    // import: the host keeps the picture itself.
    std::error_code error;
    std::filesystem::path temporary = std::filesystem::temp_directory_path(error).lexically_normal();
    // A temporary folder given with a trailing slash normalises to an empty file name; "/tmp/"
    // becomes "/tmp" so the parent comparison can match.
    if (!temporary.has_filename()) temporary = temporary.parent_path();
    const std::filesystem::path kept = std::filesystem::path(pictures_[picture]);
    // Only files directly in that folder are kept; if reading fails, the picture keeps naming its
    // original path.
    if (!error && !temporary.empty() && kept.parent_path() == temporary) {
        std::string bytes;
        if (platform::ReadRegularFile(kept.string(), bytes)) keptPictures_[picture] = std::move(bytes);
    }
    return picture;
}

namespace {

// Writes all the bytes; false (errno tells why) when they could not be.
bool WriteAll(int fd, std::string_view bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // An interrupted write is retried; a write of 0 bytes is told as ENOSPC, so callers always
        // have a cause.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The name with each byte that is no part of well-formed UTF-8 made "_":
// the description, UTF-8 as JSON is, names the copy.
std::string Utf8FileName(std::string_view name) {
    std::string out;
    for (size_t at = 0; at < name.size();) {
        // Utf8SequenceAt gives 0 where no sequence starts; one stray byte such as 0xFF becomes one
        // "_".
        const size_t length = Utf8SequenceAt(name.substr(at));
        out.append(length == 0 ? std::string_view("_") : name.substr(at, length));
        at += length == 0 ? 1 : length;
    }
    return out;
}

}  // namespace

std::string ImportHost::InputAt(const std::string& path) const {
    // Answers which input the path is, or empty when it is none; a path whose identity cannot be
    // read, such as one not there, counts as none.
    if (!document_.empty() && SameFile(path, document_)) return "the document " + document_;
    if (std::string shown = ShownPictureAt(path); !shown.empty()) return shown;
    FileIdentity identity;
    if (!IdentityOf(path, identity)) return {};
    const std::string read = platform::ReadAs(identity);
    return read.empty() ? read : read + ", which the import reads";
}

std::string ImportHost::ShownPictureAt(const std::string& path) const {
    for (const auto& [picture, file] : pictures_) {
        // A kept picture's bytes are held in memory, so its file may be replaced without loss.
        if (keptPictures_.count(picture) == 0 && SameFile(path, file))
            return "the picture " + file + " that the document shows";
    }
    return {};
}

bool ImportHost::KeepPictureCopies(const std::string& path, platform::StagedOutputs& copies,
                                   std::string* error) const {
    // Beside the description: DRAWING-pictureN.EXT, put in place with it.
    std::string stem = path.size() > 5 && path.ends_with(".json") ? path.substr(0, path.size() - 5) : path;
    // "out/draw.json" gives the stem "out/draw"; only its last part is made UTF-8.
    const size_t slash = stem.rfind('/');
    const size_t name = slash == std::string::npos ? 0 : slash + 1;
    stem = stem.substr(0, name) + Utf8FileName(std::string_view(stem).substr(name));
    for (const auto& [picture, bytes] : keptPictures_) {
        const std::string extension = std::filesystem::path(pictures_.at(picture)).extension().string();
        // The picture's low 16 bits number the copy: picture 3 of a ".png" gives
        // "out/draw-picture3.png".
        const std::string copy = stem + "-picture" + Int(static_cast<int64_t>(picture & 0xFFFF)) + extension;
        // A copy replaces an earlier import's, never an input.
        if (const std::string input = InputAt(copy); !input.empty()) {
            if (error != nullptr) *error = copy + ": it would replace " + input + "; give the output another name";
            return false;
        }
        // Told before anything is put in place.
        if (std::string problem = OutputKindProblem(copy); !problem.empty()) {
            if (error != nullptr) *error = copy + ": " + problem;
            return false;
        }
        // Created as a staged output: the caller's PutInPlace puts it in place together with the
        // description.
        const int fd = copies.Create(copy);
        bool written = fd >= 0 && WriteAll(fd, bytes);
        // Taken before close, which may change errno.
        int cause = errno;
        if (fd >= 0 && ::close(fd) != 0 && written) {
            written = false;
            cause = errno;
        }
        if (!written) {
            if (error != nullptr) *error = copy + ": cannot write it: " + SystemCause(cause);
            return false;
        }
        // From here the description names the copy, not the module's temporary file.
        pictures_[picture] = PlainAbsolute(copy);
    }
    return true;
}

ImportBalance ImportHost::Balance() const {
    ImportBalance balance;
    balance.problems = problems_;
    if (const auto it = targets_.find(mainHandle_); it != targets_.end()) {
        size_t groups = 0, clips = 0;
        // Index 0 is the bottom structure; each one above it is a group or clip never closed.
        for (size_t i = 1; i < it->second->stack.size(); ++i) ++(it->second->stack[i].clip ? clips : groups);
        if (groups > 0) balance.problems.push_back(Int(groups) + " groups were not ended");
        if (clips > 0) balance.problems.push_back(Int(clips) + " clips were not popped");
    }
    for (const auto& [handle, record] : callbacks_) {
        // A record counts as restored only when it is the own callback with every word 0.
        if (record.callback != &HostOwnCallback ||
            std::any_of(std::begin(record.word), std::end(record.word), [](svgf::HostWord w) { return w != 0; })) {
            balance.problems.push_back("the callback record of handle " + LogHex(handle) + " was not restored");
        }
    }
    if (!imageHandles_.empty()) balance.problems.push_back(Int(imageHandles_.size()) + " image handles were not released");
    if (!textObjects_.empty()) balance.problems.push_back(Int(textObjects_.size()) + " text objects were not finished");
    return balance;
}

bool ImportHost::WriteText(const std::string& folder, const std::function<void(std::string_view)>& take,
                           std::string* problem) const {
    std::error_code error;
    const std::filesystem::path base =
        folder.empty() ? std::filesystem::path() : std::filesystem::absolute(folder, error).lexically_normal();
    // Image references become file names; one may be cut between pieces.
    std::string carry;
    // A path that is no UTF-8 cannot be told in the description.
    std::string unnamed;
    // Turns each pair of marks around a decimal picture number into that picture's path as a JSON
    // string, relative to the folder when one is given.
    const auto pass = [&](std::string_view piece) {
        std::string joined;
        // A mark whose closer was cut off in the last piece is joined with this one before
        // scanning.
        if (!carry.empty()) {
            joined = std::move(carry);
            joined.append(piece);
            carry.clear();
            piece = joined;
        }
        for (size_t at = 0; at < piece.size();) {
            const size_t mark = piece.find(kImageMark, at);
            const size_t end = mark == std::string_view::npos ? mark : piece.find(kImageMark, mark + 1);
            if (mark == std::string_view::npos) {
                take(piece.substr(at));
                return;
            }
            take(piece.substr(at, mark - at));
            if (end == std::string_view::npos) {
                // The rest waits for the next piece; if none comes, carry stays and the result is
                // false.
                carry.assign(piece.substr(mark));
                return;
            }
            const svgf::HostWord picture = std::stoul(std::string(piece.substr(mark + 1, end - mark - 1)));
            std::string path = pictures_.count(picture) ? pictures_.at(picture) : std::string();
            if (!base.empty() && !path.empty()) {
                const std::filesystem::path relative = std::filesystem::path(path).lexically_relative(base);
                if (!relative.empty()) path = relative.string();
            }
            if (!IsUtf8(path) && unnamed.empty()) unnamed = path;
            take(JsonString(path));
            at = end + 1;
        }
    };
    const Target& main = *targets_.at(mainHandle_);
    // The head carries no marks and goes straight to take.
    take(DocumentHead(Page()));
    if (!main.text.Read(pass)) {
        if (problem != nullptr)
            *problem = main.text.Lost() ? "the drawing's temporary file could not be written: " +
                                              SystemCause(main.text.LostCause())
                                        : std::string("the drawing's temporary file could not be read");
        return false;
    }
    // Open structures and the tail go through pass, so a carried mark is still completed there.
    pass(OpenEnds(main));
    pass(DocumentTail(main.stack.front().list));
    // Checked after all text went to take; only the result tells the caller not to use it.
    if (!unnamed.empty()) {
        if (problem != nullptr)
            *problem = "the description cannot name the picture " + unnamed + ": its path is not UTF-8";
        return false;
    }
    return carry.empty();
}

std::string ImportHost::Description(const std::string& folder) const {
    std::string out;
    // The result is not checked, so the string may stop short.
    WriteText(folder, [&](std::string_view piece) { out.append(piece); });
    return out;
}

bool ImportHost::WriteDescription(const std::string& path, std::string* error, const std::string& named) const {
    const std::string& told = named.empty() ? path : named;
    // The description and its picture copies go in place together, or none;
    // neither may replace a file the import read.
    if (const std::string input = InputAt(path); !input.empty()) {
        if (error != nullptr) *error = told + ": it would replace " + input + "; give the output another name";
        return false;
    }
    platform::StagedOutputs outputs;
    // The copies and the description are staged in one set, so PutInPlace puts all of them in
    // place together.
    if (!KeepPictureCopies(path, outputs, error)) return false;
    const size_t slash = path.rfind('/');
    // Picture paths are written relative to the description's own folder, "." when the path has
    // none.
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    const int fd = outputs.Create(path);
    auto fail = [&](const char* what) {
        if (error != nullptr) *error = told + ": " + what + ": " + SystemCause(errno);
        return false;
    };
    if (fd < 0) return fail("cannot create a file beside it");
    bool written = true;
    int writeError = 0;
    // Pieces are gathered to some hundred kilobytes before each write.
    std::string pending;
    const auto flush = [&] {
        if (written && !WriteAll(fd, pending)) {
            writeError = errno;
            written = false;
        }
        pending.clear();
    };
    // Told when WriteText fails without naming a cause, as when a mark is left open at the end.
    std::string problem = "the drawing's temporary file could not be read";
    const bool complete = WriteText(
        folder,
        [&](std::string_view piece) {
            pending.append(piece);
            // Writes once 1 << 18 (262144) bytes are gathered; after a failed write, later pieces
            // are dropped.
            if (pending.size() >= (size_t{1} << 18)) flush();
        },
        &problem);
    // Writes what stayed below the threshold.
    flush();
    if (!complete) {
        ::close(fd);
        if (error != nullptr) *error = told + ": cannot write it: " + problem;
        return false;
    }
    // Synced before close, so a write error surfaces before anything is put in place.
    if (written && ::fsync(fd) != 0) {
        writeError = errno;
        written = false;
    }
    if (::close(fd) != 0 && written) {
        writeError = errno;
        written = false;
    }
    if (!written || !outputs.PutInPlace()) {
        // errno is set back to the first write error so fail reports that cause rather than a
        // later one.
        if (!written) errno = writeError;
        return fail("cannot write it");
    }
    return true;
}

}  // namespace host::import
