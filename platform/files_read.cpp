// The list of files read, one for the process.

// Large inode numbers on 32-bit builds too.
#define _FILE_OFFSET_BITS 64
#include "platform/files_read.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>

#include "platform/program_offer.h"

// The name under which a program offers its list to the modules it loads.
#define SVGFILTER_FILES_READ_LIST svgfilter_files_read_v1

extern "C" __attribute__((visibility("default"))) void* SVGFILTER_FILES_READ_LIST();

namespace platform {
namespace {

struct Notes {
    // Tells a list of another layout (a module of another build) apart.
    uint32_t layout = sizeof(Notes) ^ (sizeof(std::map<FileIdentity, std::string>) << 16);
    std::atomic<bool> keep{false};
    std::mutex lock;
    std::map<FileIdentity, std::string> files;  // under the lock
};

Notes g_own;

Notes& TheNotes() {
    static Notes* const notes = OfferedOrOwn(PLATFORM_OFFER_NAME(SVGFILTER_FILES_READ_LIST), g_own);
    return *notes;
}

}  // namespace

void KeepReadNotes(bool keep) {
    Notes& notes = TheNotes();
    const std::lock_guard<std::mutex> hold(notes.lock);
    notes.keep.store(keep);
    if (!keep) notes.files.clear();
}

void NoteFileRead(int descriptor, const char* path) {
    Notes& notes = TheNotes();
    if (!notes.keep.load()) return;
    struct stat st {};
    if (::fstat(descriptor, &st) != 0) return;
    const FileIdentity identity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    const std::lock_guard<std::mutex> hold(notes.lock);
    if (notes.keep.load()) notes.files.try_emplace(identity, path);
}

std::string ReadAs(const FileIdentity& identity) {
    Notes& notes = TheNotes();
    const std::lock_guard<std::mutex> hold(notes.lock);
    const auto found = notes.files.find(identity);
    return found != notes.files.end() ? found->second : std::string();
}

}  // namespace platform

void* SVGFILTER_FILES_READ_LIST() {
    return &platform::g_own;
}
