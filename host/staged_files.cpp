// The table of staged files: fixed slots, claimed and freed with atomics so
// that a signal handler sees each path whole or not at all.
#include "host/staged_files.h"

#include <unistd.h>

#include <atomic>
#include <cstring>

namespace host {
namespace {

constexpr int kSlots = 32;
constexpr size_t kPathBytes = 4096;

enum SlotState : int { kFree, kFilling, kHeld };

struct Slot {
    std::atomic<int> state{kFree};
    char path[kPathBytes];
};

Slot g_slots[kSlots];

static_assert(std::atomic<int>::is_always_lock_free);

}  // namespace

int StageFile(const char* path) {
    const size_t length = std::strlen(path);
    if (length >= kPathBytes) return -1;
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (!g_slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
        std::memcpy(g_slots[i].path, path, length + 1);
        g_slots[i].state.store(kHeld);
        return i;
    }
    return -1;
}

void UnstageFile(int slot) {
    if (slot >= 0 && slot < kSlots) g_slots[slot].state.store(kFree);
}

void RemoveStagedFiles() {
    for (Slot& slot : g_slots) {
        if (slot.state.load() == kHeld) ::unlink(slot.path);
    }
}

}  // namespace host
