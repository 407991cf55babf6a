// The export run of the stand-in host.
#include "host/drawing_export.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "host/drawing_player.h"
#include "host/drawing_reader.h"
#include "host/file_checks.h"
#include "platform/staged_files.h"

#if defined(SVGFILTER_HOST_MEDIA)
#include "host/media/stand_in_images.h"
#endif

namespace host {
namespace {

// The output path without the extension of its last component (a dot that
// only starts the name is no extension), as the module names the files
// beside the document after it.
std::string WithoutExtension(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot <= start) return path;
    return path.substr(0, dot);
}

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The extension of the image files an export of this bitmap type writes.
const char* ImageExtensionFor(uint32_t bitmapType) {
    switch (bitmapType) {
        case svgf::kBitmapJpeg:
            return ".jpg";
        case svgf::kBitmapGif:
            return ".gif";
        case svgf::kBitmapPng:
            return ".png";
        default:
            return "";
    }
}

// The files of an earlier export that this one writes again: OUT_ImgIDn.EXT
// in OUT_Images, EXT the extension of this export's bitmap type. They are
// moved aside and replaced, so none may be an input; those of another type
// are never touched.
std::vector<FileIdentity> ImageFilesOf(const std::string& outputPath, uint32_t bitmapType) {
    std::vector<FileIdentity> files;
    const std::string folder = ImagesFolderOf(outputPath);
    const std::string prefix = FileNameOf(WithoutExtension(outputPath)) + "_ImgID";
    const std::string extension = ImageExtensionFor(bitmapType);
    DIR* entries = ::opendir(folder.c_str());
    if (entries == nullptr) return files;
    for (dirent* entry; (entry = ::readdir(entries)) != nullptr;) {
        const std::string name = entry->d_name;
        if (name.size() <= prefix.size() + extension.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
            continue;
        const std::string number = name.substr(prefix.size(), name.size() - prefix.size() - extension.size());
        FileIdentity identity;
        if (number.find_first_not_of("0123456789") == std::string::npos && IdentityOf(folder + "/" + name, identity))
            files.push_back(identity);
    }
    ::closedir(entries);
    // Sorted: each bitmap is looked up among them.
    std::sort(files.begin(), files.end());
    return files;
}

bool IsAmong(const std::string& path, const std::vector<FileIdentity>& files) {
    FileIdentity identity;
    return IdentityOf(path, identity) && std::binary_search(files.begin(), files.end(), identity);
}

constexpr char kGiveAnotherName[] = "; give the output another name";

// The module's end export fails while errorCode is non-zero; the host sets
// this value of its own when it stops the walk, so that the module puts no
// style sheet or image file of the failed export in place.
constexpr uint32_t kWalkStopped = 1;

// What the module's code for a file it could not write means.
const char* FileFailureText(uint32_t code) {
    switch (code) {
        case svgf::kErrDiskFull:
            // The module's files report a size limit reached as a full disk.
            return TakeFileSizeLimitReached() ? "file too large" : "no space left on the device";
        case svgf::kErrAccessDenied:
            return "permission denied";
        case svgf::kErrHardwareIO:
            return "input/output error";
        case svgf::kErrWriteFailed:
            return "a file could not be written";
        default:
            return nullptr;
    }
}

// "what: cause (error N)", or "what (error N)" for codes without a text.
std::string WithErrorCode(const std::string& what, uint32_t code) {
    const char* cause = FileFailureText(code);
    return what + (cause != nullptr ? std::string(": ") + cause : std::string()) + " (error " +
           std::to_string(code) + ")";
}

ExportResult Failed(std::string message, std::string file = {}) {
    ExportResult result;
    result.message = std::move(message);
    result.file = std::move(file);
    return result;
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A temporary file beside the output, so that the final rename stays within
// one file system.
class TemporaryOutput {
  public:
    explicit TemporaryOutput(const std::string& outputPath) {
        fd_ = platform::CreateStagedBeside(outputPath, &path_, &staged_);
    }
    ~TemporaryOutput() {
        Close();
        if (!path_.empty()) ::unlink(path_.c_str());
        platform::UnstageFile(staged_);
    }
    TemporaryOutput(const TemporaryOutput&) = delete;
    TemporaryOutput& operator=(const TemporaryOutput&) = delete;

    int Descriptor() const { return fd_; }
    bool Close() {
        if (fd_ < 0) return true;
        const bool ok = ::fsync(fd_) == 0 && ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }
    // Moves the file to its final name, noted as the export's result in
    // the same step; the object then owns nothing. Called with signals held.
    bool RenameTo(const std::string& outputPath) {
        if (::rename(path_.c_str(), outputPath.c_str()) != 0) return false;
        path_.clear();
        platform::UnstageFile(staged_);
        staged_ = -1;
        platform::NotePlaced(outputPath.c_str(), platform::Placed::kResult);
        return true;
    }

  private:
    int fd_ = -1;
    std::string path_;
    int staged_ = -1;  // in the table an interrupt empties
};

// One export as the host runs it: options, the temporary output and begin
// export; then the walk, with the module's requests for pattern tiles served
// from the drawing; then end export, whatever happened, and the output put
// in place only when all of it succeeded.
class ExportRun {
  public:
    ExportRun(StandInHost& host, const std::string& outputPath, const OptionsEditor& editOptions,
              const std::string& inputPath = {}, ExportWatch* watch = nullptr)
        : host_(host),
          context_(host.Context()),
          named_(outputPath),
          outputPath_(FollowOutputLinks(outputPath, &linkProblem_)),
          editOptions_(editOptions),
          inputPath_(inputPath),
          watch_(watch) {}
    ExportRun(const ExportRun&) = delete;
    ExportRun& operator=(const ExportRun&) = delete;

    // The callback record to walk the drawing through, or null with the
    // reason kept for Finish.
    const svgf::ExportCallbackRecord* Begin(const Drawing& drawing) {
        // Each export starts clean: a code left by an earlier one would fail it.
        context_.errorCode = 0;
        TakeImageWriteFailure();
        TakeUnwrittenImage();
        ForgetWrittenImages();
        host_.SetNoUserInterface(true);
        if (host_.Call(svgf::kCmdOptions) == 0 || context_.exportOptions == nullptr) {
            return Refuse("the filter could not set its export options (error " +
                          std::to_string(context_.errorCode) + ")");
        }
        if (editOptions_) editOptions_(*context_.exportOptions);
        if (!linkProblem_.empty()) return Refuse("cannot write it: " + linkProblem_, named_);
        styleSheet_ = StyleSheetPathOf(outputPath_);
        const bool external = context_.exportOptions->cssPlacement == svgf::kCssExternal;
        external_ = external;
        if (external && styleSheet_ == outputPath_) {
            return Refuse("the external style sheet would take the document's own name; give the output another "
                          "extension, such as .svg");
        }
        if (!CheckOutputs(external)) return nullptr;

        Staging(true);
        output_.emplace(outputPath_);
        if (output_->Descriptor() < 0) {
            return Refuse("cannot create a file beside it: " + SystemCause(errno), named_);
        }
        styleSheetExisted_ = Exists(styleSheet_);
        // A style sheet this export makes goes again when the export fails,
        // and so it does when an interrupt ends the process.
        if (external && !styleSheetExisted_) newSheet_ = platform::StageClaim(FollowOutputLinks(styleSheet_).c_str(), "");
        fileName_ = outputPath_;
        context_.fileName = fileName_.data();
        context_.fileHandle = output_->Descriptor();
        context_.pageRect = drawing.page;
        if (context_.hostHandle == 0) context_.hostHandle = kDrawingHandle;

        begun_ = true;
        if (host_.Call(svgf::kCmdBeginExport) == 0 || context_.callbackRecord == nullptr) {
            return Refuse(context_.errorCode != 0
                              ? WithErrorCode("the filter could not begin the export", context_.errorCode)
                              : std::string("the filter could not begin the export"),
                          named_);
        }
        record_ = static_cast<const svgf::ExportCallbackRecord*>(context_.callbackRecord);
        // The module asks for a pattern's tile through the first callback, in
        // the middle of the walk; the tile is drawn through the same record.
        host_.SetFirstCallbackHandler([this, &drawing](svgf::HostHandle, uintptr_t tile) {
            const PlayResult drawn =
                tiles_ != nullptr ? PlayReadTile(tile) : PlayTile(drawing, tile, *record_, Fonts(), Opener());
            if (!drawn.ok && tileFailure_.ok) tileFailure_ = drawn;
            tileWarnings_.Add(drawn.warnings);
            tileUndrawn_.Add(drawn.undrawn);
            return int32_t{1};
        });
        return record_;
    }

    // A description read as it is exported holds no tiles: the reader reads
    // a tile's objects again when the module asks for them.
    void TilesFrom(TileReader* reader) { tiles_ = reader; }

    // The host's fonts, made when the walk first meets text.
    FontSource Fonts() {
        return [this] { return host_.Fonts(); };
    }

    BitmapOpener Opener() {
#if defined(SVGFILTER_HOST_MEDIA)
        // The render run draws the bitmap the exchange block names.
        BitmapOpener opener;
        opener.open = [this](const DrawingObject& bitmap, std::string& reason) {
            if (IsAmong(bitmap.image, imageOutputs_)) {
                reason = "the export writes an image file of its own under that name" + std::string(kGiveAnotherName);
                return svgf::HostHandle{0};
            }
            const bool document = SameFile(bitmap.image, outputPath_);
            if (document || (external_ && SameFile(bitmap.image, styleSheet_))) {
                reason = std::string("the export would replace it with its ") + (document ? "document" : "style sheet") +
                         kGiveAnotherName;
                return svgf::HostHandle{0};
            }
            const svgf::HostHandle handle = StandInImages().OpenBitmap(bitmap.image);
            if (handle == 0) reason = StandInImages().lastCause();
            if (handle != 0) {
                media::SetExchangeSource(context_.exchangeBlock, handle);
                // The module writes its image file as it draws it.
                lastBitmap_ = bitmap.where;
                ++bitmapsOpened_;
            }
            return handle;
        };
        // The module has written the object's image file by then: the
        // picture is given back, to go or to wait for a later object.
        opener.close = [this](svgf::HostHandle handle) {
            media::SetExchangeSource(context_.exchangeBlock, 0);
            StandInImages().ReleaseBitmap(handle);
        };
        return opener;
#else
        return {};
#endif
    }

    // Whether the one running the export asked it to stop; the walk then
    // ends as a failed one does.
    bool StopRequested() {
        if (watch_ == nullptr || !watch_->stopRequested || !watch_->stopRequested()) return false;
        if (refusal_.empty()) Refuse("the export was interrupted", named_);
        return true;
    }

    void Written() {
        if (watch_ != nullptr) watch_->objectsWritten.fetch_add(1, std::memory_order_relaxed);
    }

    // Ends the export the walk left as `played`; `description` is set when
    // the drawing's description failed.
    ExportResult Finish(PlayResult played, const std::optional<DrawingError>& description = std::nullopt) {
        host_.SetFirstCallbackHandler({});
        ForgetWrittenImages();
        WarningList warnings = played.warnings;
        warnings.Add(tileWarnings_);
        played.undrawn.Add(tileUndrawn_);
        played.undrawn.TellIn(warnings);
        ExportResult result = Failed(refusal_, refusalFile_);
        result.ok = refusal_.empty();
        if (description) {
            result = Failed(description->message);
            result.description = description;
        } else if (result.ok) {
            if (played.ok && !tileFailure_.ok) played = tileFailure_;
            if (!played.ok) {
                result = Failed(played.message);
                result.where = played.where;
                // A file the module could not write is why it refused the
                // object; the host names an image file it could not write.
                const std::string image = TakeImageWriteFailure();
                const bool bitmap = played.where == lastBitmap_;
                const std::string folder = bitmap ? ImagesFolderProblem() : std::string();
                // The module could not make room for the image file it
                // asked for (an earlier one there that is read-only).
                const std::string unwritten = bitmap ? TakeUnwrittenImage() : std::string();
                if (!image.empty()) {
                    result.message += ": " + image;
                } else if (!folder.empty()) {
                    result.message += ": " + folder;
                } else if (std::string kind = unwritten.empty() ? std::string() : KindNotReplacedProblem(unwritten);
                           !kind.empty()) {
                    // What stands under the image file's name (a folder) is
                    // told as what it is, whatever code the module gave.
                    result.message += ": " + unwritten + ": " + kind;
                } else if (const char* cause = FileFailureText(context_.errorCode)) {
                    // Otherwise, during the walk the module writes only the
                    // document (its style sheet's rules come at the end).
                    result.message += ": " + (unwritten.empty() ? named_ : unwritten) + ": cannot write it: " + cause;
                }
            }
        }
        if (!begun_) {
            output_.reset();
            Staging(false);
            return result;
        }
        // A walk stopped by the host or the description fails the module's end export.
        if (!result.ok && context_.errorCode == 0) context_.errorCode = kWalkStopped;
        // What stays once the module has put its files in place, should the
        // document not follow: told before, so that an interrupt from then
        // on can name it.
        std::vector<std::string> wouldStay;
        if (external_ && styleSheetExisted_) wouldStay.push_back(styleSheet_);
        if (bitmapsOpened_ > 0) wouldStay.push_back(ImagesFolderOf(outputPath_) + "/");
        if (watch_ != nullptr && watch_->placing) watch_->placing(LeftInPlaceWords(wouldStay));
        // End export runs whatever happened before, so the module releases all.
        const bool ended = host_.Call(svgf::kCmdEndExport) != 0;
        if (!ended && result.ok) {
            result = Failed(WithErrorCode("the filter could not complete the document", context_.errorCode),
                            named_);
        }
        // The module has put its style sheet and image files in place: from
        // here on a failure leaves them there.
        const bool modulePlacedItsFiles = ended && result.ok;
        context_.fileName = nullptr;
        context_.fileHandle = 0;

        if (result.ok && !output_->Close()) result = Failed("cannot write it: " + SystemCause(errno), named_);
        // A stop asked for until here still leaves nothing.
        if (result.ok && StopRequested()) result = Failed(refusal_, named_);
        if (result.ok) {
            // The document in place, its note and the new style sheet kept
            // change as one for an interrupt.
            const platform::SignalsHeld held;
            if (output_->RenameTo(outputPath_)) {
                platform::UnstageFile(newSheet_);
                newSheet_ = -1;
            } else {
                result = Failed("cannot write it: " + SystemCause(errno), named_);
            }
        }
        // A style sheet this export made goes again (the target, when it is
        // written through a link).
        if (!result.ok && !styleSheetExisted_) ::unlink(FollowOutputLinks(styleSheet_).c_str());
        platform::UnstageFile(newSheet_);
        newSheet_ = -1;
        if (!result.ok && modulePlacedItsFiles) result.leftInPlace = wouldStay;
        output_.reset();
        Staging(false);
        result.warnings = std::move(warnings);
        return result;
    }

  private:
    PlayResult PlayReadTile(uintptr_t tile) {
        DrawingPlayer player(*record_, Fonts(), Opener());
        const auto number = static_cast<uint32_t>(tile);
        const TileReader::Outcome read =
            number == tile ? tiles_->ReadTile(number, player) : TileReader::Outcome::kNoSuchTile;
        PlayResult drawn = player.Result();
        if (drawn.ok && read == TileReader::Outcome::kNoSuchTile) {
            drawn.ok = false;
            drawn.message = "the filter asked for pattern tile " + std::to_string(tile) + ", which the drawing lacks";
        } else if (drawn.ok && read != TileReader::Outcome::kRead) {
            drawn.ok = false;
            drawn.message = "cannot read the objects of a pattern's tile again";
        }
        return drawn;
    }

    static std::string TakeImageWriteFailure() {
#if defined(SVGFILTER_HOST_MEDIA)
        return StandInImages().TakeWriteFailure();
#else
        return {};
#endif
    }

    static std::string TakeUnwrittenImage() {
#if defined(SVGFILTER_HOST_MEDIA)
        return StandInImages().TakeUnwrittenFile();
#else
        return {};
#endif
    }

    // The image files one export wrote are copied for its later bitmaps
    // only, never for another export's.
    static void ForgetWrittenImages() {
#if defined(SVGFILTER_HOST_MEDIA)
        StandInImages().ForgetWrittenFiles();
#endif
    }

    // Why the images folder is missing when it cannot be made ("OUT_Images:
    // cannot make the folder: CAUSE"); empty when it is there or no cause
    // is found.
    std::string ImagesFolderProblem() const {
        const std::string folder = ImagesFolderOf(outputPath_);
        if (IsFolder(folder)) return {};
        // Something else has its name (a file, a link to nothing).
        struct stat st;
        if (::lstat(folder.c_str(), &st) == 0) return folder + ": cannot make the folder: " + SystemCause(EEXIST);
        const std::string problem = OutputPlaceProblem(folder);
        return problem.empty() ? std::string() : folder + ": cannot make the folder: " + problem;
    }

    void Staging(bool staging) {
        if (watch_ != nullptr && watch_->staging) watch_->staging(staging);
    }

    const svgf::ExportCallbackRecord* Refuse(std::string reason, std::string file = {}) {
        refusal_ = std::move(reason);
        refusalFile_ = std::move(file);
        return nullptr;
    }

    // The outputs are what may be replaced, and none of them an input.
    bool CheckOutputs(bool external) {
        if (std::string problem = OutputKindProblem(outputPath_); !problem.empty()) {
            Refuse(problem, named_);
            return false;
        }
        if (external) {
            if (std::string problem = OutputKindProblem(styleSheet_); !problem.empty()) {
                Refuse(problem, styleSheet_);
                return false;
            }
        }
        if (!inputPath_.empty()) {
            for (const std::string& output : external ? std::vector<std::string>{outputPath_, styleSheet_}
                                                      : std::vector<std::string>{outputPath_}) {
                if (SameFile(inputPath_, output)) {
                    Refuse("it would replace the description " + inputPath_ + kGiveAnotherName,
                           output == outputPath_ ? named_ : output);
                    return false;
                }
            }
        }
        imageOutputs_ = ImageFilesOf(outputPath_, context_.exportOptions->bitmapType);
        if (!inputPath_.empty() && IsAmong(inputPath_, imageOutputs_)) {
            Refuse("the export writes an image file of its own under that name" + std::string(kGiveAnotherName),
                   inputPath_);
            return false;
        }
        return true;
    }

    StandInHost& host_;
    svgf::FilterContext& context_;
    // The document as the messages name it, and its file: a link given is
    // written through.
    const std::string& named_;
    std::string linkProblem_;
    const std::string outputPath_;
    const OptionsEditor& editOptions_;
    const std::string inputPath_;
    ExportWatch* const watch_;
    std::optional<TemporaryOutput> output_;
    std::string styleSheet_;
    bool external_ = false;  // the rules go to the style sheet
    bool styleSheetExisted_ = false;
    int newSheet_ = -1;  // the claim an interrupt removes a style sheet this export makes by
    std::vector<FileIdentity> imageOutputs_;
    std::string lastBitmap_;  // the place of the last bitmap handed to the module
    uint64_t bitmapsOpened_ = 0;
    std::string fileName_;
    bool begun_ = false;
    const svgf::ExportCallbackRecord* record_ = nullptr;
    std::string refusal_;
    std::string refusalFile_;
    PlayResult tileFailure_;
    WarningList tileWarnings_;
    UndrawnCharacters tileUndrawn_;
    TileReader* tiles_ = nullptr;
};

// Begins the export when the reader has the page, then plays each object
// as it is read.
class ExportSink final : public DrawingSink {
  public:
    explicit ExportSink(ExportRun& run) : run_(run) {}

    bool BeginDrawing(const Drawing& drawing) override {
        if (run_.StopRequested()) return false;
        const svgf::ExportCallbackRecord* record = run_.Begin(drawing);
        if (record == nullptr) return false;
        player_.emplace(*record, run_.Fonts(), run_.Opener());
        return player_->BeginDrawing(drawing);
    }
    bool BeginLayer(const DrawingLayer& layer) override { return Go() && player_->BeginLayer(layer); }
    bool EndLayer(const DrawingLayer& layer) override { return Go() && player_->EndLayer(layer); }
    bool Object(const DrawingObject& object) override { return Go() && Count(player_->Object(object)); }
    bool BeginStructure(const DrawingObject& object) override {
        return Go() && Count(player_->BeginStructure(object));
    }
    bool EndStructure(const DrawingObject& object) override { return Go() && player_->EndStructure(object); }
    bool EndDrawing() override { return Go() && player_->EndDrawing(); }
    // Each object is played as it comes; its tiles are read again to be drawn.
    bool KeepsObjects() const override { return false; }
    void TilesFrom(TileReader* reader) override { run_.TilesFrom(reader); }

    PlayResult Played() const { return player_ ? player_->Result() : PlayResult{}; }

  private:
    bool Go() { return !run_.StopRequested(); }
    bool Count(bool played) {
        if (played) run_.Written();
        return played;
    }

    ExportRun& run_;
    std::optional<DrawingPlayer> player_;
};

}  // namespace

std::string StyleSheetPathOf(const std::string& outputPath) {
    return WithoutExtension(outputPath) + ".css";
}

std::string ImagesFolderOf(const std::string& outputPath) {
    return WithoutExtension(outputPath) + "_Images";
}

std::string ExportResult::Describe(std::string_view source) const {
    if (description) return description->Describe(source);
    std::string out = file.empty() ? std::string(source) : file;
    if (!where.empty()) out += ":" + where;
    out += ": " + message;
    if (!leftInPlace.empty()) out += "; " + LeftInPlace();
    return out;
}

std::string ExportResult::LeftInPlace() const {
    return LeftInPlaceWords(leftInPlace);
}

std::string LeftInPlaceWords(const std::vector<std::string>& leftInPlace) {
    if (leftInPlace.empty()) return {};
    std::string files;
    for (size_t i = 0; i < leftInPlace.size(); ++i) {
        files += i == 0 ? "" : " and ";
        const std::string& path = leftInPlace[i];
        files += path.back() == '/' ? "the image files in " + path.substr(0, path.size() - 1) : "the style sheet " + path;
    }
    return files + " had been put in place and stay, without the document";
}

ExportResult ExportDrawing(StandInHost& host, const Drawing& drawing, const std::string& outputPath,
                           const OptionsEditor& editOptions) {
    ExportRun run(host, outputPath, editOptions);
    const svgf::ExportCallbackRecord* record = run.Begin(drawing);
    if (record == nullptr) return run.Finish({});
    HostFonts* const fonts = HasText(drawing) ? host.Fonts() : nullptr;
    const PlayResult played = host.Report([&] { return PlayDrawing(drawing, *record, fonts, run.Opener()); });
    return run.Finish(played);
}

ExportResult ExportDrawingFile(StandInHost& host, const std::string& drawingPath, const std::string& outputPath,
                               const OptionsEditor& editOptions, ExportWatch* watch) {
    ExportRun run(host, outputPath, editOptions, drawingPath, watch);
    ExportSink sink(run);
    Drawing drawing;
    DrawingError error;
    const bool read = host.Report([&] { return StreamDrawingFile(drawingPath, drawing, sink, error, watch); });
    if (!read && !error.message.empty()) return run.Finish({}, error);
    // A stop asked for while the description was read before the export began.
    if (!read) run.StopRequested();
    return run.Finish(sink.Played());
}

}  // namespace host
