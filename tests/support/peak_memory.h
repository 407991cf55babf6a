// The peak of the process's resident memory, which Linux lets a process
// set back to what it holds now (writing 5 to /proc/self/clear_refs): a
// test sees how much one call took at its most.
#ifndef SVGFILTER_TESTS_PEAK_MEMORY_H
#define SVGFILTER_TESTS_PEAK_MEMORY_H

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace testsupport {

// A field of /proc/self/status in KB ("VmRSS", "VmHWM"); -1 when absent.
inline long StatusKB(const char* field) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    long kb = -1;
    char line[256];
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') kb = std::atol(line + length + 1);
    }
    std::fclose(status);
    return kb;
}

// False when the peak cannot be set back (no /proc, or not writable).
inline bool ResetPeakMemory() {
    std::FILE* refs = std::fopen("/proc/self/clear_refs", "w");
    if (!refs) return false;
    const bool written = std::fputs("5", refs) >= 0;
    return std::fclose(refs) == 0 && written && StatusKB("VmHWM") >= 0;
}

// How far the peak rose above `residentKB` since the last reset.
inline long PeakRiseKB(long residentKB) {
    return StatusKB("VmHWM") - residentKB;
}

}  // namespace testsupport

#endif  // SVGFILTER_TESTS_PEAK_MEMORY_H
