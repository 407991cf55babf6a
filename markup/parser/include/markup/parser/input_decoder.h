// The tokenizer's input as UTF-8.
//
// A document says its encoding with a byte-order mark or with its XML
// declaration's `encoding`; one that says nothing is UTF-8 and passes
// unchanged (as does one in UTF-8, whose mark is dropped). Any other
// encoding the system knows is converted piece by piece as it is read, so
// the tokenizer and everything after it see one encoding.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "markup/stream.h"

namespace platform {
class TextConverter;
}

namespace markup::detail {

// The encoding that a document's first bytes name, or "" when they name
// none other than UTF-8. Sixteen-bit text without a byte-order mark shows
// itself by its zero bytes: ASCII characters, such as the "<" it begins
// with, have a zero high byte (XML 1.0, F.1), where UTF-8 text, in which
// XML allows no zero byte, has none.
std::string SniffEncoding(std::string_view head);

class InputDecoder {
  public:
    InputDecoder();
    ~InputDecoder();
    InputDecoder(const InputDecoder&) = delete;
    InputDecoder& operator=(const InputDecoder&) = delete;

    // Fills `buffer` with up to `count` bytes of UTF-8 and sets `count` to
    // how many; 0 at the end. The answer is the stream's status of its
    // last read.
    ReturnCodeEnum Read(InStream& stream, unsigned char* buffer, std::uint32_t& count);
    void Reset();
    // Once the first bytes were read: how a document was read that did not
    // say its encoding as it must (UTF-16 without its byte-order mark,
    // unless its declaration names the byte order, UTF-16LE or UTF-16BE),
    // or that declares one the system does not know (read as UTF-8); empty
    // for every other.
    const std::string& Note() const { return note_; }

  private:
    static constexpr std::size_t kHeadLimit = 1024;
    void Start();
    bool Flush(std::string& out);

    bool started_ = false;
    bool ended_ = false;
    std::unique_ptr<platform::TextConverter> converter_;
    std::string raw_;
    // The first bytes, held until they show the encoding.
    std::string head_;
    std::string pending_;
    std::size_t pendingAt_ = 0;
    std::string note_;
};

}  // namespace markup::detail
