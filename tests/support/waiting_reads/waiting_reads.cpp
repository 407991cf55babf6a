// Files whose reads wait, for tests that cannot have one of the kernel's
// (/proc/kmsg waits for the kernel's next message, and only root reads it).
// Preloaded into a program (LD_PRELOAD), it makes each file named in
// $SVGFILTER_TEST_WAITING_FILES (paths joined by ":") behave as such a file
// does: a read through a descriptor opened without blocking fails with
// EAGAIN, and one through a blocking descriptor, which would wait for ever,
// ends the program with status 86 and a line on standard error, so that a
// reader that drops the flag fails its test at once.
// The C library's own reads under fread are caught where they start. A test
// program may link it instead, and set the variable as it goes.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Identity {
    dev_t device;
    ino_t inode;
};

constexpr int kMostFiles = 16;
Identity g_files[kMostFiles];
int g_count = 0;
char g_learned[8192];

// The files the variable names, learned again whenever it changes (a test
// program linked with this library sets it as it goes).
void Learn() {
    const char* list = std::getenv("SVGFILTER_TEST_WAITING_FILES");
    if (list == nullptr) list = "";
    if (std::strcmp(list, g_learned) == 0) return;
    std::snprintf(g_learned, sizeof g_learned, "%s", list);
    g_count = 0;
    char path[4096];
    while (*list != '\0' && g_count < kMostFiles) {
        const char* end = std::strchr(list, ':');
        const size_t length = end != nullptr ? static_cast<size_t>(end - list) : std::strlen(list);
        if (length < sizeof path) {
            std::memcpy(path, list, length);
            path[length] = '\0';
            struct stat st {};
            if (::stat(path, &st) == 0) g_files[g_count++] = {st.st_dev, st.st_ino};
        }
        list += length;
        if (*list == ':') ++list;
    }
}

bool Waits(int fd) {
    Learn();
    if (g_count == 0 || fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    for (int i = 0; i < g_count; ++i) {
        if (g_files[i].device == st.st_dev && g_files[i].inode == st.st_ino) return true;
    }
    return false;
}

// What the read does: false when it may go on to the real one.
bool WouldWait(int fd) {
    if (!Waits(fd)) return false;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK) != 0) {
        errno = EAGAIN;
        return true;
    }
    // A blocking read of such a file would wait for data that never comes:
    // the program is ended at once, so that its test fails rather than
    // hangs.
    static const char kSaid[] = "waiting_reads: a blocking read of a file whose reads wait\n";
    (void)!::write(2, kSaid, sizeof kSaid - 1);
    ::_exit(86);
}

template <class F>
F Next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

// Seen by the programs it is loaded into, whatever the build hides.
#define WAITING_READS_EXPORT __attribute__((visibility("default")))

extern "C" {

WAITING_READS_EXPORT ssize_t read(int fd, void* buffer, size_t count) {
    static const auto next = Next<ssize_t (*)(int, void*, size_t)>("read");
    if (WouldWait(fd)) return -1;
    return next(fd, buffer, count);
}

WAITING_READS_EXPORT ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
    static const auto next = Next<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    if (WouldWait(fd)) return -1;
    return next(fd, buffer, count, offset);
}

WAITING_READS_EXPORT ssize_t pread64(int fd, void* buffer, size_t count, off64_t offset) {
    static const auto next = Next<ssize_t (*)(int, void*, size_t, off64_t)>("pread64");
    if (WouldWait(fd)) return -1;
    return next(fd, buffer, count, offset);
}

WAITING_READS_EXPORT size_t fread(void* buffer, size_t size, size_t count, FILE* stream) {
    static const auto next = Next<size_t (*)(void*, size_t, size_t, FILE*)>("fread");
    if (stream != nullptr && size != 0 && count != 0 && WouldWait(::fileno(stream))) {
        // The stream's error mark, as a failed read of its own sets it.
        stream->_flags |= _IO_ERR_SEEN;
        return 0;
    }
    return next(buffer, size, count, stream);
}

}  // extern "C"
