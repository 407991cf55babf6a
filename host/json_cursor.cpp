// The JSON pull reader. The hot loops work on local pointers into the
// window; a refill moves the window, so positions are kept as indices and
// the current token's start (keep_) is what a refill preserves.
#include "host/json_cursor.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

#include "host/file_checks.h"
#include "utf8.h"
#include "platform/utf8.h"

namespace host {
namespace {

// Beyond this many decimal digits of magnitude a number may not fit a double.
constexpr int kSafeDecimalExponent = 308;

// Takes an int so the -1 that SkipSpace returns at the end of the text is simply not a digit.
bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}

// Bytes that may continue a number. ScanNumber rejects a number whose parse stops at one of them:
// "01" stops after the '0' at '1', and "1.5.2" stops at the second '.', so both fail as invalid
// numbers instead of leaving a fragment for the caller.
bool IsNumberByte(char c) {
    return IsDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

}  // namespace

// The kind with its article, ready to drop into a message such as "expected a string". Any value
// outside the enum's cases reads "a value".
const char* JsonKindName(JsonKind kind) {
    switch (kind) {
        case JsonKind::kObject:
            return "an object";
        case JsonKind::kArray:
            return "an array";
        case JsonKind::kString:
            return "a string";
        case JsonKind::kNumber:
            return "a number";
        case JsonKind::kBoolean:
            return "a boolean";
        case JsonKind::kNull:
            return "null";
    }
    return "a value";
}

// The whole text is the window from the start, and text_ keeps it for LineColumn.
JsonCursor::JsonCursor(std::string_view text) : data_(text.data()), size_(text.size()), text_(text) {}

namespace {

// A window no larger than a regular file needs (it grows when a token does
// not fit): a small description does not zero a quarter of a megabyte.
size_t WindowFor(int fd, size_t window) {
    // For a regular file smaller than the window, the buffer is its size plus one. A 100-byte file
    // gets 101 bytes: the first Refill reads all 100, and size_ stays below the buffer's size, so
    // the next Refill meets the end without doubling the buffer. The max keeps a zero window at 1,
    // because doubling an empty buffer would never make room.
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
        static_cast<uint64_t>(st.st_size) < window) {
        window = static_cast<size_t>(st.st_size) + 1;
    }
    return std::max<size_t>(window, 1);
}

}  // namespace

// A file is read with pread64 at absolute offsets, so a Mark anywhere in it can be returned to.
JsonCursor::JsonCursor(int fd, size_t window) : fd_(fd), buffer_(WindowFor(fd, window)) {
    data_ = buffer_.data();
}

// New text comes from `pipe_`, and every byte is also written to the `spool` descriptor. Text
// before the window can then be read again from the spool after a Resume.
JsonCursor::JsonCursor(Pipe source, size_t window)
    : fd_(source.spool), pipe_(source.pipe), buffer_(std::max<size_t>(window, 1)) {
    data_ = buffer_.data();
}

// One read from the pipe, copied whole to the spool at offset spooled_. After the pipe has ended
// it returns 0 every time. While a read is interrupted (EINTR), stop_ is consulted so a stop
// request can end a blocked wait. A pwrite64 that writes nothing is reported as EIO, because
// retrying it could loop forever.
size_t JsonCursor::ReadPipe(char* into, size_t size) {
    if (pipeEnded_) return 0;
    if (cut_) throw JsonTextCut{};
    ssize_t n;
    while ((n = ::read(pipe_, into, size)) < 0) {
        if (errno != EINTR) throw JsonInputError{SystemCause(errno)};
        if (stop_ && stop_()) throw JsonStopped{};
    }
    if (n == 0) {
        pipeEnded_ = true;
        return 0;
    }
    for (ssize_t done = 0; done < n;) {
        const ssize_t w = ::pwrite64(fd_, into + done, static_cast<size_t>(n - done),
                                     static_cast<off64_t>(spooled_ + static_cast<uint64_t>(done)));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            throw JsonInputError{"its text could not be kept in a temporary file: " +
                                 SystemCause(w < 0 ? errno : EIO)};
        }
        done += w;
    }
    spooled_ += static_cast<uint64_t>(n);
    return static_cast<size_t>(n);
}

// Drops the bytes before keep_ by moving the rest to the buffer's front and advancing base_. For
// example, with an 8-byte buffer, keep_ 5 and size_ 8, 3 bytes move, base_ grows by 5 and 5 bytes
// of room open. When keep_ is 0 and the buffer is full, the current token fills it, so the buffer
// doubles. data_ is reset because both the move and the resize can change where the bytes live.
// The result is false only when no byte came, which is always the case for a cursor over a string.
bool JsonCursor::Refill() {
    if (fd_ < 0) return false;
    if (keep_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + keep_, size_ - keep_);
        size_ -= keep_;
        pos_ -= keep_;
        base_ += keep_;
        keep_ = 0;
    }
    if (size_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
    data_ = buffer_.data();
    const uint64_t at = base_ + size_;
    size_t room = buffer_.size() - size_;
    size_t got = 0;
    // Offsets at or past spooled_ have never been read, so they come from the pipe. Offsets below
    // it come from the spool, capped at spooled_ so a read never passes what was written.
    if (pipe_ >= 0 && at >= spooled_) {
        // New text: from the pipe, kept for a return.
        got = ReadPipe(buffer_.data() + size_, room);
    } else {
        // Text read before (a pipe's, from its spool) or a file's.
        if (pipe_ >= 0) room = static_cast<size_t>(std::min<uint64_t>(room, spooled_ - at));
        ssize_t n;
        while ((n = ::pread64(fd_, buffer_.data() + size_, room, static_cast<off64_t>(at))) < 0) {
            if (errno != EINTR) throw JsonInputError{SystemCause(errno)};
        }
        got = static_cast<size_t>(n);
    }
    size_ += got;
    // read_ only ever rises, to the furthest offset held so far.
    if (read_ != nullptr && base_ + size_ > read_->load(std::memory_order_relaxed))
        read_->store(base_ + size_, std::memory_order_relaxed);
    return got > 0;
}

// keep_ holds the start, so the refills that gather up to the mark's length keep those bytes. pos_
// advances by the length the mark-stripping call removed, which is zero when there is no mark.
void JsonCursor::SkipByteOrderMark() {
    constexpr std::size_t kLength = platform::kUtf8ByteOrderMark.size();
    keep_ = pos_;
    while (size_ - pos_ < kLength && Refill()) {
    }
    const std::string_view head(data_ + pos_, std::min(size_ - pos_, kLength));
    pos_ += head.size() - platform::WithoutByteOrderMark(head).size();
}

// Returns the next byte that is not JSON whitespace, as 0 to 255, without consuming it. Returns -1
// at the end of the text.
int JsonCursor::SkipSpace() {
    // RFC 8259 lets a reader pass over a UTF-8 byte-order mark that starts
    // the text (editors write one); anywhere else it is no JSON. Looked for
    // once, when reading first stands at the start.
    if (atStart_) {
        atStart_ = false;
        if (base_ + pos_ == 0) SkipByteOrderMark();
    }
    for (;;) {
        const char* p = data_ + pos_;
        const char* const end = data_ + size_;
        while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
        pos_ = static_cast<size_t>(p - data_);
        if (p < end) return static_cast<unsigned char>(*p);
        // The whitespace passed is no longer needed, so the refill may drop it.
        keep_ = pos_;
        if (!Refill()) return -1;
    }
}

// Consumes `c`, after any whitespace, or fails naming `what`.
void JsonCursor::Expect(char c, const char* what) {
    if (SkipSpace() != static_cast<unsigned char>(c)) Fail(std::string("syntax error: expected ") + what);
    ++pos_;
}

// Classifies the next value by its first byte without consuming it; `t` and `f` stand for the
// booleans, `n` for null.
JsonKind JsonCursor::Peek() {
    const int c = SkipSpace();
    switch (c) {
        case '{':
            return JsonKind::kObject;
        case '[':
            return JsonKind::kArray;
        case '"':
            return JsonKind::kString;
        case 't':
        case 'f':
            return JsonKind::kBoolean;
        case 'n':
            return JsonKind::kNull;
        case -1:
            Fail("syntax error: the text ends where a value should stand");
        default:
            if (c == '-' || IsDigit(c)) return JsonKind::kNumber;
            Fail("syntax error: expected a value");
    }
}

// first_ tells the next NextMember that no ',' is due yet.
void JsonCursor::BeginObject() {
    Expect('{', "'{'");
    first_ = true;
}

// Returns false after consuming '}'. Otherwise it consumes the ',' owed after a previous member,
// then the name and its ':'. The name may be a view into the window, valid only until the window
// moves.
bool JsonCursor::NextMember(std::string_view& key) {
    int c = SkipSpace();
    if (c == '}') {
        ++pos_;
        // A closed container is a value of its parent, so the parent's next member or element must
        // now be preceded by a ','. A nested BeginObject had set first_ to true, and this resets
        // it.
        first_ = false;
        return false;
    }
    if (!first_) {
        if (c != ',') Fail(c == -1 ? "syntax error: the text ends inside an object" : "syntax error: expected ',' or '}'");
        ++pos_;
        c = SkipSpace();
        if (c != '"') Fail("syntax error: expected a member name");
    } else if (c != '"') {
        Fail(c == -1 ? "syntax error: the text ends inside an object" : "syntax error: expected a member name or '}'");
    }
    key = ScanString(keyText_);
    if (pos_ < size_ && data_[pos_] == ':') {
        ++pos_;
        first_ = false;
        return true;
    }
    // Finding the colon may move the window; the name is kept apart.
    if (key.data() != keyText_.data()) {
        keyText_.assign(key);
        key = keyText_;
    }
    Expect(':', "':'");
    first_ = false;
    return true;
}

void JsonCursor::BeginArray() {
    Expect('[', "'['");
    first_ = true;
}

// Like NextMember, without a name: false after consuming ']', otherwise past the ',' that
// separates elements.
bool JsonCursor::NextElement() {
    const int c = SkipSpace();
    if (c == ']') {
        ++pos_;
        first_ = false;
        return false;
    }
    if (!first_) {
        if (c != ',') Fail(c == -1 ? "syntax error: the text ends inside an array" : "syntax error: expected ',' or ']'");
        ++pos_;
    }
    first_ = false;
    return true;
}

// The view lasts until the next read, either into the window or into valueText_.
std::string_view JsonCursor::String() {
    if (SkipSpace() != '"') Fail("syntax error: expected a string");
    return ScanString(valueText_);
}

// keep_ pins the opening quote, so refills keep the whole string in the window. A string without
// escapes is returned as a view of its own text; non-ASCII bytes are checked as UTF-8 and passed
// over in place. From the first backslash on, the text so far is copied into `decoded` and
// decoding goes on there.
std::string_view JsonCursor::ScanString(std::string& decoded) {
    keep_ = pos_;
    ++pos_;
    for (;;) {
        // Plain ASCII up to the closing quote: the string is the text itself.
        const char* p = data_ + pos_;
        const char* const end = data_ + size_;
        while (p < end) {
            const auto c = static_cast<unsigned char>(*p);
            if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
            ++p;
        }
        pos_ = static_cast<size_t>(p - data_);
        // data_ may move on a refill, so the loop takes fresh pointers.
        if (p == end) {
            if (!Refill()) Fail("syntax error: the text ends inside a string");
            continue;
        }
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"') {
            const std::string_view text(data_ + keep_ + 1, pos_ - keep_ - 1);
            ++pos_;
            return text;
        }
        if (c == '\\') break;
        if (c < 0x20) Fail("syntax error: a control character in a string");
        CheckUtf8(c);
    }
    // An escape: the rest is decoded into `decoded`.
    decoded.assign(data_ + keep_ + 1, pos_ - keep_ - 1);
    for (;;) {
        // Here only the current character or escape has to stay in the window.
        keep_ = pos_;
        if (!Have()) Fail("syntax error: the text ends inside a string");
        const auto c = static_cast<unsigned char>(data_[pos_]);
        if (c == '"') {
            ++pos_;
            return decoded;
        }
        if (c == '\\') {
            DecodeEscape(decoded);
        } else if (c < 0x20) {
            Fail("syntax error: a control character in a string");
        } else if (c < 0x80) {
            decoded += static_cast<char>(c);
            ++pos_;
        } else {
            CheckUtf8(c);
            // CheckUtf8 has moved pos_ past the sequence, and keep_ still marks its lead byte.
            decoded.append(data_ + keep_, pos_ - keep_);
        }
    }
}

// At a lead byte above 0x7F: passes a well-formed UTF-8 sequence (no
// overlong forms, surrogates or codes beyond U+10FFFF).
void JsonCursor::CheckUtf8(unsigned char lead) {
    // Each lead byte's count of continuation bytes and the allowed range of the first one. E0
    // needs A0 to BF, which rejects overlong forms. ED allows only 80 to 9F, which keeps out the
    // surrogates. F0 needs 90 or more, and F4 at most 8F, which caps the code at U+10FFFF. C0, C1,
    // F5 and up, and stray continuation bytes all fail. After the first continuation byte the
    // range returns to 80 to BF.
    int extra = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
    } else if (lead == 0xE0) {
        extra = 2;
        low = 0xA0;
    } else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
        extra = 2;
    } else if (lead == 0xED) {
        extra = 2;
        high = 0x9F;
    } else if (lead == 0xF0) {
        extra = 3;
        low = 0x90;
    } else if (lead >= 0xF1 && lead <= 0xF3) {
        extra = 3;
    } else if (lead == 0xF4) {
        extra = 3;
        high = 0x8F;
    } else {
        Fail("syntax error: invalid UTF-8 in a string");
    }
    const uint64_t at = base_ + pos_;
    for (int k = 0; k < extra; ++k) {
        ++pos_;
        if (!Have()) Fail("syntax error: the text ends inside a string");
        const auto c = static_cast<unsigned char>(data_[pos_]);
        // The error names the lead byte's offset, not the bad continuation byte.
        if (c < low || c > high) FailAt(at, "syntax error: invalid UTF-8 in a string");
        low = 0x80;
        high = 0xBF;
    }
    ++pos_;
}

// Four hex digits of either case, most significant first: "00e9" gives 0xE9.
uint32_t JsonCursor::HexDigits() {
    uint32_t code = 0;
    for (int k = 0; k < 4; ++k) {
        if (!Have()) Fail("syntax error: the text ends inside a string");
        const char c = data_[pos_];
        const int digit = IsDigit(c) ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) Fail("syntax error: expected four hexadecimal digits after \\u");
        code = code * 16 + static_cast<uint32_t>(digit);
        ++pos_;
    }
    return code;
}

void JsonCursor::DecodeEscape(std::string& out) {
    // The backslash's offset, for error messages.
    const uint64_t at = base_ + pos_;
    ++pos_;
    if (!Have()) Fail("syntax error: the text ends inside a string");
    const char c = data_[pos_++];
    switch (c) {
        case '"':
        case '\\':
        case '/':
            out += c;
            return;
        case 'b':
            out += '\b';
            return;
        case 'f':
            out += '\f';
            return;
        case 'n':
            out += '\n';
            return;
        case 'r':
            out += '\r';
            return;
        case 't':
            out += '\t';
            return;
        case 'u':
            break;
        default:
            FailAt(at, "syntax error: invalid escape in a string");
    }
    uint32_t code = HexDigits();
    if (code >= 0xDC00 && code <= 0xDFFF) FailAt(at, "syntax error: a lone low surrogate in a string");
    if (code >= 0xD800 && code <= 0xDBFF) {
        // A high surrogate takes its low surrogate as the next escape.
        for (const char expected : {'\\', 'u'}) {
            if (!Have() || data_[pos_] != expected) FailAt(at, "syntax error: a lone high surrogate in a string");
            ++pos_;
        }
        const uint32_t low = HexDigits();
        if (low < 0xDC00 || low > 0xDFFF) FailAt(at, "syntax error: a lone high surrogate in a string");
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(out, code);
}

// A number is read from one span of the window: digits into a mantissa and a
// power of ten, and its text kept for the numbers that need the exact
// conversion. One that reaches the window's end is read again once the
// window holds more.
JsonCursor::ScannedNumber JsonCursor::ScanNumber() {
    // keep_ pins the number's first byte, so a reparse after a refill starts from the same text.
    keep_ = pos_;
    bool more = true;
    for (;;) {
        const char* const e = data_ + size_;
        const char* failed = nullptr;
        ScannedNumber n;
        const char* const stop = ParseNumber(data_ + pos_, e, n, failed);
        // A refill may move the window even when nothing more comes: read again.
        if (more && (stop == e || failed == e)) {
            more = Refill();
            continue;
        }
        if (failed == nullptr && stop < e && IsNumberByte(*stop)) failed = stop;
        if (failed != nullptr) {
            pos_ = static_cast<size_t>(failed - data_);
            Fail("syntax error: invalid number");
        }
        // The text is a view into the window, so it is converted before anything else is read.
        n.text = std::string_view(data_ + pos_, static_cast<size_t>(stop - (data_ + pos_)));
        pos_ = static_cast<size_t>(stop - data_);
        return n;
    }
}

// From p, short of e; where the number stops, or `failed` where it breaks the grammar.
const char* JsonCursor::ParseNumber(const char* p, const char* e, ScannedNumber& n, const char*& failed) {
    if (*p == '-') {
        n.negative = true;
        ++p;
    }
    if (p == e || !IsDigit(*p)) return failed = p;
    int digits = 0;
    auto digit = [&](int d) {
        if (digits < 19) {
            n.mantissa = n.mantissa * 10 + static_cast<uint64_t>(d);
            ++digits;
            return true;
        }
        n.dropped = n.dropped || d != 0;
        return false;
    };
    // A leading zero stands alone: "0" followed by a digit stops here, and ScanNumber then rejects
    // it.
    if (*p == '0') {
        ++p;
    } else {
        for (; p < e && IsDigit(*p); ++p) {
            if (!digit(*p - '0')) ++n.scale;
            if (n.magnitude < 100000) ++n.magnitude;
        }
    }
    if (p < e && *p == '.') {
        n.whole = false;
        ++p;
        if (p == e || !IsDigit(*p)) return failed = p;
        for (; p < e && IsDigit(*p); ++p) {
            const int d = *p - '0';
            if (n.mantissa == 0 && d == 0) {
                // Zeros ahead of the first significant digit only scale it.
                --n.scale;
                // Only a number with no whole part, where magnitude is still 0 or below, is made
                // smaller by its leading fraction zeros.
                if (n.magnitude <= 0 && n.magnitude > -100000) --n.magnitude;
            } else if (digit(d)) {
                --n.scale;
            }
        }
    }
    if (p < e && (*p == 'e' || *p == 'E')) {
        n.whole = false;
        ++p;
        bool negative = false;
        if (p < e && (*p == '+' || *p == '-')) negative = *p++ == '-';
        if (p == e || !IsDigit(*p)) return failed = p;
        int exponent = 0;
        for (; p < e && IsDigit(*p); ++p) {
            if (exponent < 100000) exponent = exponent * 10 + (*p - '0');
        }
        n.scale += negative ? -exponent : exponent;
        n.magnitude += negative ? -exponent : exponent;
    }
    return p;
}

double JsonCursor::ToDouble(const ScannedNumber& n, uint64_t at) const {
    // Up to 2^53 with a power of ten up to 22 both are exact doubles, and one
    // multiplication or division of them is correctly rounded.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // For example, "1.5" has mantissa 15 and scale -1, giving 15 / 1e1 = 1.5.
    if (!n.dropped && n.mantissa <= (uint64_t{1} << 53) && n.scale >= -22 && n.scale <= 22) {
        const auto m = static_cast<double>(n.mantissa);
        const double v = n.scale >= 0 ? m * kPowers[n.scale] : m / kPowers[-n.scale];
        return n.negative ? -v : v;
    }
    double v = 0;
    // Any other number goes through the full text, which from_chars rounds correctly.
    const auto r = std::from_chars(n.text.data(), n.text.data() + n.text.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // Too small a number is zero; too large a one has no value here.
        if (n.magnitude > 0) {
            const std::string shown(n.text.substr(0, 40));
            FailAt(at, "the number " + shown + (n.text.size() > 40 ? "..." : "") + " is too large");
        }
        v = n.negative ? -0.0 : 0.0;
    }
    return v;
}

JsonNumber JsonCursor::Number() {
    // After Peek, pos_ stands on the number's first byte, which is what `at` records for errors.
    if (Peek() != JsonKind::kNumber) Fail("syntax error: expected a number");
    const uint64_t at = base_ + pos_;
    const ScannedNumber s = ScanNumber();
    JsonNumber n;
    n.whole = s.whole;
    if (s.whole) {
        // A negative value may reach 2^63. For "-9223372036854775808", 0 - mantissa wraps to 2^63,
        // which becomes INT64_MIN. A whole number that does not fit, such as a 20-digit one (scale
        // 1), is clamped to INT64_MIN or INT64_MAX. A number with a '.' or an exponent is not
        // whole, so integer is left as it was.
        const uint64_t limit = s.negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
        if (s.scale == 0 && s.mantissa <= limit) {
            n.integer = s.negative ? static_cast<int64_t>(0 - s.mantissa) : static_cast<int64_t>(s.mantissa);
        } else {
            n.integer = s.negative ? INT64_MIN : INT64_MAX;
        }
    }
    n.value = ToDouble(s, at);
    return n;
}

// Matches each byte of `word`, refilling as needed.
void JsonCursor::Literal(const char* word) {
    for (const char* w = word; *w != 0; ++w) {
        if (!Have() || data_[pos_] != *w) Fail("syntax error: invalid literal");
        ++pos_;
    }
}

bool JsonCursor::Boolean() {
    const int c = SkipSpace();
    if (c == 't') {
        Literal("true");
        return true;
    }
    if (c != 'f') Fail("syntax error: expected true or false");
    Literal("false");
    return false;
}

void JsonCursor::Null() {
    if (SkipSpace() != 'n') Fail("syntax error: expected null");
    Literal("null");
}

// Walks nested values with the open_ stack rather than by recursion, so depth costs memory but no
// call frames. `bottom` lets a caller skip a value inside containers it has itself opened. Each
// value is still checked, except that only numbers whose magnitude passes kSafeDecimalExponent are
// converted.
void JsonCursor::Skip() {
    const size_t bottom = open_.size();
    for (;;) {
        switch (Peek()) {
            case JsonKind::kObject:
                BeginObject();
                open_.push_back('{');
                break;
            case JsonKind::kArray:
                BeginArray();
                open_.push_back('[');
                break;
            case JsonKind::kString:
                ScanString(valueText_);
                break;
            case JsonKind::kNumber: {
                const uint64_t at = base_ + pos_;
                const ScannedNumber n = ScanNumber();
                // Only a number that may not fit is converted, to check it.
                if (n.magnitude > kSafeDecimalExponent) ToDouble(n, at);
                break;
            }
            case JsonKind::kBoolean:
                Boolean();
                break;
            case JsonKind::kNull:
                Null();
                break;
        }
        // Close what ended, up to the next value.
        for (;;) {
            if (open_.size() == bottom) return;
            std::string_view key;
            if (open_.back() == '{' ? NextMember(key) : NextElement()) break;
            open_.pop_back();
        }
    }
}

// Passes over an object or array by counting brackets outside strings, with a backslash hiding the
// byte after it. The start is marked first, so the walk can be undone.
void JsonCursor::Skim() {
    const int c = SkipSpace();
    if (c != '{' && c != '[') {
        Skip();
        return;
    }
    const Mark start = Here();
    size_t depth = 0;
    bool inString = false;
    bool escape = false;
    for (;;) {
        const char* p = data_ + pos_;
        const char* const end = data_ + size_;
        for (; p < end; ++p) {
            const char b = *p;
            if (inString) {
                if (escape) {
                    escape = false;
                } else if (b == '\\') {
                    escape = true;
                } else if (b == '"') {
                    inString = false;
                }
            } else if (b == '"') {
                inString = true;
            } else if (b == '{' || b == '[') {
                ++depth;
            } else if ((b == '}' || b == ']') && --depth == 0) {
                pos_ = static_cast<size_t>(p + 1 - data_);
                first_ = false;
                return;
            }
        }
        pos_ = size_;
        // The bytes scanned are no longer needed by the walk, so the refill may drop them.
        keep_ = pos_;
        if (!Refill()) break;
    }
    // The value does not end: reading it properly names the fault.
    Resume(start);
    Skip();
}

void JsonCursor::Finish() {
    // Only whitespace may follow the document's value.
    if (SkipSpace() != -1) Fail("syntax error: text after the end of the document");
}

// A mark within the window is only a new position, with keep_ releasing the bytes before it.
// Otherwise the window is emptied at the mark's offset, and the next Refill reads from there. At
// offset 0 the byte-order mark is looked for again.
void JsonCursor::Resume(const Mark& mark) {
    first_ = mark.first;
    if (mark.offset == 0) atStart_ = true;
    if (mark.offset >= base_ && mark.offset <= base_ + size_) {
        pos_ = static_cast<size_t>(mark.offset - base_);
        keep_ = pos_;
        return;
    }
    // Out of the window (a file, or a pipe's spool): read again from there.
    base_ = mark.offset;
    size_ = pos_ = keep_ = 0;
}

// Counts newlines in the bytes before `offset`. The column is in bytes from the line's start,
// counting from 1. In "a\nbc", offset 3 gives "2:2". A file or a pipe's spool is read again from
// its start in chunks, independent of the window. A failed read stops the count where it is.
std::string JsonCursor::LineColumn(uint64_t offset) {
    uint64_t line = 1;
    uint64_t lineStart = 0;
    auto count = [&](const char* bytes, size_t n, uint64_t from) {
        for (size_t i = 0; i < n; ++i) {
            if (bytes[i] == '\n') {
                ++line;
                lineStart = from + i + 1;
            }
        }
    };
    if (fd_ < 0) {
        count(text_.data(), static_cast<size_t>(std::min<uint64_t>(offset, text_.size())), 0);
    } else {
        std::vector<char> chunk(static_cast<size_t>(std::clamp<uint64_t>(offset, 1, kJsonWindow)));
        for (uint64_t at = 0; at < offset;) {
            const size_t want = static_cast<size_t>(std::min<uint64_t>(chunk.size(), offset - at));
            const ssize_t n = ::pread64(fd_, chunk.data(), want, static_cast<off64_t>(at));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            count(chunk.data(), static_cast<size_t>(n), at);
            at += static_cast<uint64_t>(n);
        }
    }
    return std::to_string(line) + ":" + std::to_string(offset - lineStart + 1);
}

}  // namespace host
