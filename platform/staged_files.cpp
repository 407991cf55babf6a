// The table of staged files: chunks of fixed slots, claimed and freed with
// atomics so that a signal handler sees each entry whole or not at all. A
// chunk, once added, stays to the end of the process.
#include "platform/staged_files.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "platform/files.h"

// The name under which a program offers its table to the modules it loads.
#define SVGFILTER_STAGED_FILES_TABLE svgfilter_staged_files_table_v1
#define SVGFILTER_NAME_OF(name) SVGFILTER_NAME_TEXT(name)
#define SVGFILTER_NAME_TEXT(name) #name

extern "C" __attribute__((visibility("default"))) void* SVGFILTER_STAGED_FILES_TABLE();

namespace platform {
namespace {

constexpr int kChunkSlots = 32;
constexpr size_t kPathBytes = 4096;

enum SlotState : int { kFree, kFilling, kRemove, kClaim, kFolder };

struct Slot {
    std::atomic<int> state{kFree};
    char path[kPathBytes];
    char aside[kPathBytes];
};

struct Chunk {
    Slot slots[kChunkSlots];
    std::atomic<Chunk*> next{nullptr};
};

struct Table {
    // Tells a table of another layout (a module of another build) apart.
    uint32_t layout = sizeof(Table) ^ (kChunkSlots << 24);
    Chunk first;
};

static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<Chunk*>::is_always_lock_free);

Table g_own;
// The table entries go to, once known; the handler reads it.
std::atomic<Table*> g_table{nullptr};

Table& TheTable() {
    if (Table* table = g_table.load()) return *table;
    Table* table = &g_own;
    using Offer = void* (*)();
    if (const auto offer = reinterpret_cast<Offer>(::dlsym(RTLD_DEFAULT, SVGFILTER_NAME_OF(SVGFILTER_STAGED_FILES_TABLE)))) {
        auto* offered = static_cast<Table*>(offer());
        if (offered != nullptr && offered->layout == g_own.layout) table = offered;
    }
    Table* expected = nullptr;
    g_table.compare_exchange_strong(expected, table);
    return *g_table.load();
}

int Enter(SlotState kind, const char* path, const char* aside) {
    const size_t length = std::strlen(path);
    const size_t asideLength = std::strlen(aside);
    if (length >= kPathBytes || asideLength >= kPathBytes) return -1;
    Chunk* chunk = &TheTable().first;
    for (int base = 0;; base += kChunkSlots) {
        for (int i = 0; i < kChunkSlots; ++i) {
            Slot& slot = chunk->slots[i];
            int expected = kFree;
            if (!slot.state.compare_exchange_strong(expected, kFilling)) continue;
            std::memcpy(slot.path, path, length + 1);
            std::memcpy(slot.aside, aside, asideLength + 1);
            slot.state.store(kind);
            return base + i;
        }
        Chunk* next = chunk->next.load();
        if (next == nullptr) {
            auto* added = new (std::nothrow) Chunk;
            if (added == nullptr) return -1;
            if (chunk->next.compare_exchange_strong(next, added)) {
                next = added;
            } else {
                delete added;  // another thread added one first
            }
        }
        chunk = next;
    }
}

Slot* SlotAt(int slot) {
    if (slot < 0) return nullptr;
    Chunk* chunk = &TheTable().first;
    for (; slot >= kChunkSlots && chunk != nullptr; slot -= kChunkSlots) chunk = chunk->next.load();
    return chunk == nullptr ? nullptr : &chunk->slots[slot];
}

}  // namespace

int StageFile(const char* path) {
    return Enter(kRemove, path, "");
}

int StageClaim(const char* path, const char* aside) {
    return Enter(kClaim, path, aside);
}

int StageFolder(const char* path) {
    return Enter(kFolder, path, "");
}

void UnstageFile(int slot) {
    if (Slot* entry = SlotAt(slot)) entry->state.store(kFree);
}

void UnstagePath(const char* path) {
    for (Chunk* chunk = &TheTable().first; chunk != nullptr; chunk = chunk->next.load()) {
        for (Slot& slot : chunk->slots) {
            if (slot.state.load() == kRemove && std::strcmp(slot.path, path) == 0) {
                int expected = kRemove;
                slot.state.compare_exchange_strong(expected, kFree);
            }
        }
    }
}

void RemoveStagedFiles() {
    Table* table = g_table.load();
    if (table == nullptr) table = &g_own;
    for (Chunk* chunk = &table->first; chunk != nullptr; chunk = chunk->next.load()) {
        for (Slot& slot : chunk->slots) {
            const int state = slot.state.load();
            if (state == kRemove || (state == kClaim && slot.aside[0] == '\0')) {
                ::unlink(slot.path);
            } else if (state == kClaim) {
                // One step replaces what the run wrote with the earlier file;
                // an aside already gone (put back, or dropped once the output
                // was in place) leaves the path as it is.
                ::rename(slot.aside, slot.path);
            }
        }
    }
    // Folders after their files; a folder made inside another goes first.
    for (bool removed = true; removed;) {
        removed = false;
        for (Chunk* chunk = &table->first; chunk != nullptr; chunk = chunk->next.load()) {
            for (Slot& slot : chunk->slots) {
                if (slot.state.load() == kFolder && ::rmdir(slot.path) == 0) {
                    slot.state.store(kFree);
                    removed = true;
                }
            }
        }
    }
}

SignalsHeld::SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, &previous_);
}

SignalsHeld::~SignalsHeld() {
    ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

namespace {

// The process's file mode mask, read without changing it (umask would, for
// a moment, for every thread).
mode_t CurrentUmask() {
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status) != nullptr)
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found) return static_cast<mode_t>(mask & 0777);
    }
    return 022;
}

}  // namespace

int CreateStagedBeside(const std::string& path, std::string* name, int* slot) {
    // A file that stands there is replaced by the new one: it must be one
    // its user may write (a read-only file is kept, even from the owner of
    // everything), and the new one takes over its mode and owners.
    struct stat earlier {};
    const bool replaces = ::stat(path.c_str(), &earlier) == 0 && S_ISREG(earlier.st_mode);
    if (replaces && IsReadOnly(path)) {
        errno = EACCES;
        return -1;
    }
    // The twin's name is the file's, cut where the suffix would make it
    // longer than a name may be.
    const char suffix[] = ".partXXXXXX";
    const size_t slash = path.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const long longest = ::pathconf(start == 0 ? "." : path.substr(0, start).c_str(), _PC_NAME_MAX);
    const size_t room = static_cast<size_t>(longest > 32 ? longest : 255) - (sizeof suffix - 1);
    const size_t kept = path.size() - start > room ? start + room : path.size();
    std::vector<char> pattern(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(kept));
    pattern.insert(pattern.end(), suffix, suffix + sizeof suffix);
    const SignalsHeld held;
    const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0) return -1;
    *name = pattern.data();
    *slot = StageFile(pattern.data());
    mode_t mode = static_cast<mode_t>(0666 & ~CurrentUmask());
    if (replaces) {
        mode = earlier.st_mode & 07777;
        // Set-id bits only go with the owners they were given for.
        if (::fchown(descriptor, earlier.st_uid, earlier.st_gid) != 0) mode &= 0777;
    }
    ::fchmod(descriptor, mode);
    return descriptor;
}

}  // namespace platform

void* SVGFILTER_STAGED_FILES_TABLE() {
    return &platform::g_own;
}
