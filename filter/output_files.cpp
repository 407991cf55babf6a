// Outputs beside the document: made aside, put in place or taken back.
#include "output_files.h"

#include <cstddef>

#include "platform/staged_files.h"

namespace svgf {

using platform::FileCause;
using platform::PathKind;

OutputFiles::~OutputFiles() {
    Discard();
}

bool OutputFiles::Fail(FileCause cause) {
    if (cause_ == FileCause::none) cause_ = cause == FileCause::none ? FileCause::generic : cause;
    return false;
}

std::unique_ptr<platform::File> OutputFiles::Create(const std::string& path) {
    // Written through a link: the link stays, its target is replaced.
    bool looped = false;
    const std::string finalPath = platform::FollowSymbolicLinks(path, &looped);
    if (looped) {
        Fail(FileCause::generic);
        return nullptr;
    }
    const PathKind kind = files_.KindOf(finalPath);
    if (kind != PathKind::kNone && kind != PathKind::kRegular) {
        Fail(FileCause::accessDenied);
        return nullptr;
    }
    std::unique_ptr<platform::File> file = files_.CreateBeside(finalPath);
    if (!file) {
        Fail(files_.LastFailure());
        return nullptr;
    }
    entries_.push_back({Entry::Kind::kWritten, finalPath, file->Path(), -1});
    return file;
}

bool OutputFiles::Claim(const std::string& finalPath) {
    switch (files_.KindOf(finalPath)) {
        case PathKind::kNone:
            // Entered before the host makes the file.
            entries_.push_back({Entry::Kind::kClaimed, finalPath, "", platform::StageClaim(finalPath.c_str(), "")});
            return true;
        case PathKind::kRegular:
            break;
        default:
            return Fail(FileCause::accessDenied);
    }
    // The earlier file goes under a name reserved beside it.
    std::string aside;
    if (std::unique_ptr<platform::File> reserved = files_.CreateBeside(finalPath)) {
        aside = reserved->Path();
    } else {
        return Fail(files_.LastFailure());
    }
    // The reserved name is the export's own file until the earlier one is
    // moved there; from then on an interrupt puts that back.
    const platform::SignalsHeld held;
    if (!files_.Rename(finalPath, aside)) {
        const FileCause cause = files_.LastFailure();
        files_.Remove(aside);
        return Fail(cause);
    }
    const int slot = platform::StageClaim(finalPath.c_str(), aside.c_str());
    if (slot < 0) {
        // An interrupt would not bring the earlier file back: it goes back now.
        files_.Rename(aside, finalPath);
        return Fail(FileCause::generic);
    }
    entries_.push_back({Entry::Kind::kClaimed, finalPath, aside, slot});
    platform::UnstagePath(aside.c_str());
    return true;
}

bool OutputFiles::MakeFolder(const std::string& path) {
    const platform::SignalsHeld held;
    switch (files_.CreateFolder(path)) {
        case platform::FolderResult::kCreated:
            entries_.push_back({Entry::Kind::kFolder, path, "", platform::StageFolder(path.c_str())});
            return true;
        case platform::FolderResult::kExists:
            return true;
        case platform::FolderResult::kFailed:
            break;
    }
    return Fail(files_.LastFailure());
}

bool OutputFiles::Commit() {
    // An interrupt finds every file in place or none.
    const platform::SignalsHeld held;
    for (size_t done = 0; done < entries_.size(); ++done) {
        const Entry& entry = entries_[done];
        if (entry.kind == Entry::Kind::kWritten && !files_.Rename(entry.temporaryPath, entry.finalPath)) {
            Fail(files_.LastFailure());
            // What is in place stays; the rest is taken back.
            entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(done));
            Discard();
            return false;
        }
        if (entry.kind == Entry::Kind::kClaimed && !entry.temporaryPath.empty())
            files_.Remove(entry.temporaryPath);
        platform::UnstageFile(entry.slot);
        // From here an interrupt leaves the file and tells of it.
        if (entry.kind != Entry::Kind::kFolder) platform::NotePlaced(entry.finalPath.c_str(), platform::Placed::kBeside);
    }
    entries_.clear();
    return true;
}

void OutputFiles::Discard() {
    // Newest first: files go before the folders they were made in.
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
        switch (entry->kind) {
            case Entry::Kind::kWritten:
                files_.Remove(entry->temporaryPath);
                break;
            case Entry::Kind::kClaimed:
                files_.Remove(entry->finalPath);
                if (!entry->temporaryPath.empty()) files_.Rename(entry->temporaryPath, entry->finalPath);
                break;
            case Entry::Kind::kFolder:
                files_.RemoveFolder(entry->finalPath);
                break;
        }
        platform::UnstageFile(entry->slot);
    }
    entries_.clear();
}

}  // namespace svgf
