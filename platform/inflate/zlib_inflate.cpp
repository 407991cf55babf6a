// InflatingFile over zlib's gzip file reader.
#include <unistd.h>
#include <zlib.h>

#include "platform/files.h"
#include "platform/inflating_file.h"

namespace platform {

struct InflatingFile::State {
    gzFile file = nullptr;
};

InflatingFile::InflatingFile() : state_(std::make_unique<State>()) {}

InflatingFile::~InflatingFile() {
    Close();
}

bool InflatingFile::Available() {
    return true;
}

bool InflatingFile::Open(const char* path) {
    Close();
    // A document or sheet is read only from a regular file, opened without
    // blocking.
    const int descriptor = OpenRegularFile(path);
    if (descriptor < 0) return false;
    state_->file = gzdopen(descriptor, "rb");
    if (state_->file == nullptr) ::close(descriptor);
    return state_->file != nullptr;
}

long InflatingFile::Read(void* buffer, std::uint32_t count) {
    if (!state_->file) return -1;
    const int got = gzread(state_->file, buffer, count);
    if (got < 0) return -1;
    // A stream cut short reads as its end; zlib tells it apart.
    if (got == 0) {
        int code = Z_OK;
        gzerror(state_->file, &code);
        if (code != Z_OK && code != Z_STREAM_END) return -1;
        if (!gzeof(state_->file)) return -1;
    }
    return got;
}

void InflatingFile::Close() {
    if (state_ && state_->file) {
        gzclose(state_->file);
        state_->file = nullptr;
    }
}

}  // namespace platform
