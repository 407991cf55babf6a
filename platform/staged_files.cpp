// The table of staged files: slots in chunks, each entry made and taken back
// with atomics so that a signal handler sees it whole or not at all. Chunk k
// holds twice the slots of chunk k - 1, so that any slot is found in a step;
// a chunk, once added, stays to the end of the process, and so does each
// slot's room for its texts, kept for the slot's next entry. Free slots are
// kept in a list, and so are the entries of files to remove (the ones a path
// is taken back from), so that neither making an entry nor taking one back
// by its path walks the whole table.
#include "platform/staged_files.h"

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
#include "platform/program_offer.h"

// The name under which a program offers its table to the modules it loads.
#define SVGFILTER_STAGED_FILES_TABLE svgfilter_staged_files_table_v1

extern "C" __attribute__((visibility("default"))) void* SVGFILTER_STAGED_FILES_TABLE();

namespace platform {
namespace {

constexpr int kFirstChunkSlots = 32;
constexpr int kChunks = 25;  // some 2^30 slots in all
constexpr size_t kPathBytes = 4096;
constexpr int kNone = -1;

enum SlotState : int { kFree, kFilling, kRemove, kClaim, kFolder, kPlacedBeside, kPlacedResult };

struct Slot {
    std::atomic<int> state{kFree};
    // Set while the slot is being filled, read by the handler once the state
    // names an entry.
    char* path = nullptr;
    char* aside = nullptr;
    size_t room = 0;  // bytes of each
    // Under the table's lock: the neighbours in the list the slot is in
    // (free slots: the next only).
    int next = kNone;
    int previous = kNone;
};

struct Table {
    // Tells a table of another layout (a module of another build) apart.
    uint32_t layout = sizeof(Table) ^ (sizeof(Slot) << 16) ^ (kChunks << 24);
    std::atomic<Slot*> chunks[kChunks] = {};
    // Guards what follows; the handler reads none of it.
    std::atomic_flag lock;
    int made = 0;          // slots used at least once: the others are free
    int freed = kNone;     // free slots among those, the last freed first
    int removals = kNone;  // entries of files to remove
    std::atomic<bool> keepPlaced{false};
};

static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<Slot*>::is_always_lock_free);

Table g_own;
// The table entries go to, once known; the handler reads it.
std::atomic<Table*> g_table{nullptr};

Table& TheTable() {
    if (Table* table = g_table.load()) return *table;
    Table* table = OfferedOrOwn(PLATFORM_OFFER_NAME(SVGFILTER_STAGED_FILES_TABLE), g_own);
    Table* expected = nullptr;
    g_table.compare_exchange_strong(expected, table);
    return *g_table.load();
}

// Held for a few steps at a time, never by the handler: another thread
// waits its turn.
class Locked {
  public:
    explicit Locked(Table& table) : table_(table) {
        while (table_.lock.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~Locked() { table_.lock.clear(std::memory_order_release); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

  private:
    Table& table_;
};

int ChunkSlots(int chunk) {
    return kFirstChunkSlots << chunk;
}

// The slot of that number; with `make`, its chunk is added when missing.
// Null past the table or without memory for the chunk.
Slot* SlotAt(Table& table, int number, bool make) {
    if (number < 0) return nullptr;
    int chunk = 0;
    for (int first = 0; chunk < kChunks; first += ChunkSlots(chunk), ++chunk) {
        if (number - first < ChunkSlots(chunk)) {
            number -= first;
            break;
        }
    }
    if (chunk == kChunks) return nullptr;
    Slot* slots = table.chunks[chunk].load();
    if (slots == nullptr && make) {
        auto* added = new (std::nothrow) Slot[static_cast<size_t>(ChunkSlots(chunk))];
        if (added == nullptr) return nullptr;
        if (table.chunks[chunk].compare_exchange_strong(slots, added)) {
            slots = added;
        } else {
            delete[] added;  // another thread added it first
        }
    }
    return slots == nullptr ? nullptr : &slots[number];
}

// Room in the slot for both texts; false without memory.
bool MakeRoom(Slot& slot, size_t bytes) {
    if (slot.room >= bytes) return true;
    char* path = new (std::nothrow) char[bytes];
    char* aside = new (std::nothrow) char[bytes];
    if (path == nullptr || aside == nullptr) {
        delete[] path;
        delete[] aside;
        return false;
    }
    delete[] slot.path;
    delete[] slot.aside;
    slot.path = path;
    slot.aside = aside;
    slot.room = bytes;
    return true;
}

// The lock held: the slot leaves the list of removals it is in (when it is
// an entry of a file to remove) and goes into the free list.
void FreeLocked(Table& table, Slot& slot, int number) {
    if (slot.state.load() == kRemove) {
        if (slot.previous != kNone) {
            SlotAt(table, slot.previous, false)->next = slot.next;
        } else {
            table.removals = slot.next;
        }
        if (slot.next != kNone) SlotAt(table, slot.next, false)->previous = slot.previous;
    }
    slot.state.store(kFree);
    slot.previous = kNone;
    slot.next = table.freed;
    table.freed = number;
}

int Enter(SlotState kind, const char* path, const char* aside) {
    const size_t length = std::strlen(path);
    const size_t asideLength = std::strlen(aside);
    if (length >= kPathBytes || asideLength >= kPathBytes) return -1;
    Table& table = TheTable();
    int number = kNone;
    Slot* slot = nullptr;
    {
        const Locked locked(table);
        if (table.freed != kNone) {
            number = table.freed;
            slot = SlotAt(table, number, false);
            table.freed = slot->next;
        } else {
            slot = SlotAt(table, table.made, true);
            if (slot == nullptr) return -1;
            number = table.made++;
        }
        slot->state.store(kFilling);
    }
    if (!MakeRoom(*slot, (length > asideLength ? length : asideLength) + 1)) {
        const Locked locked(table);
        FreeLocked(table, *slot, number);
        return -1;
    }
    std::memcpy(slot->path, path, length + 1);
    std::memcpy(slot->aside, aside, asideLength + 1);
    const Locked locked(table);
    if (kind == kRemove) {
        slot->previous = kNone;
        slot->next = table.removals;
        if (table.removals != kNone) SlotAt(table, table.removals, false)->previous = number;
        table.removals = number;
    }
    slot->state.store(kind);
    return number;
}

// Each slot there is, in order.
template <typename Visit>
void ForEachSlot(Table& table, Visit visit) {
    for (int chunk = 0; chunk < kChunks; ++chunk) {
        Slot* slots = table.chunks[chunk].load();
        if (slots == nullptr) return;
        for (int i = 0; i < ChunkSlots(chunk); ++i) visit(slots[i]);
    }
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
    Table& table = TheTable();
    Slot* entry = SlotAt(table, slot, false);
    if (entry == nullptr) return;
    const Locked locked(table);
    // An entry taken back already (by its path) is not freed twice.
    const int state = entry->state.load();
    if (state != kFree && state != kFilling) FreeLocked(table, *entry, slot);
}

void UnstagePath(const char* path) {
    Table& table = TheTable();
    const Locked locked(table);
    for (int number = table.removals; number != kNone;) {
        Slot& slot = *SlotAt(table, number, false);
        const int next = slot.next;
        if (std::strcmp(slot.path, path) == 0) FreeLocked(table, slot, number);
        number = next;
    }
}

void RemoveStagedFiles() {
    Table* table = g_table.load();
    if (table == nullptr) table = &g_own;
    ForEachSlot(*table, [](Slot& slot) {
        const int state = slot.state.load();
        if (state == kRemove || (state == kClaim && slot.aside[0] == '\0')) {
            ::unlink(slot.path);
        } else if (state == kClaim) {
            // One step replaces what the run wrote with the earlier file;
            // an aside already gone (put back, or dropped once the output
            // was in place) leaves the path as it is.
            ::rename(slot.aside, slot.path);
        }
    });
    // Folders after their files; a folder made inside another goes first.
    // The process ends after this: the slots need not go back to the list.
    for (bool removed = true; removed;) {
        removed = false;
        ForEachSlot(*table, [&](Slot& slot) {
            if (slot.state.load() == kFolder && ::rmdir(slot.path) == 0) {
                slot.state.store(kFree);
                removed = true;
            }
        });
    }
}

void KeepPlacedNotes(bool keep) {
    Table& table = TheTable();
    table.keepPlaced.store(keep);
    if (keep) return;
    const Locked locked(table);
    for (int number = 0; number < table.made; ++number) {
        Slot& slot = *SlotAt(table, number, false);
        const int state = slot.state.load();
        if (state == kPlacedBeside || state == kPlacedResult) FreeLocked(table, slot, number);
    }
}

void NotePlaced(const char* path, Placed what) {
    if (!TheTable().keepPlaced.load()) return;
    Enter(what == Placed::kResult ? kPlacedResult : kPlacedBeside, path, "");
}

Placed PlacedSoFar() {
    Table* table = g_table.load();
    if (table == nullptr) table = &g_own;
    Placed most = Placed::kNothing;
    ForEachSlot(*table, [&](Slot& slot) {
        const int state = slot.state.load();
        if (state == kPlacedResult) {
            most = Placed::kResult;
        } else if (state == kPlacedBeside && most == Placed::kNothing) {
            most = Placed::kBeside;
        }
    });
    return most;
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
