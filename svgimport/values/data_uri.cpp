// data: URIs: the header up to the comma, then base64 or percent-encoded
// bytes, and the picture format their signature shows.
#include "svgimport/data_uri.h"

#include "svgimport/picture_size.h"

namespace SVG {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int Base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == '-') return 62;  // "-" and "_": the URL-safe alphabet
    if (c == '/' || c == '_') return 63;
    return -1;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// A percent escape decoded, or -1.
int Escape(std::string_view text, size_t at) {
    // `at` is the '%'. Both hex digits must lie inside the text, so a '%' in either of the last
    // two places gives -1.
    if (at + 2 >= text.size()) return -1;
    const int high = HexDigit(text[at + 1]), low = HexDigit(text[at + 2]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// Percent escapes undone (base64 text may carry them too).
bool Unescape(std::string_view text, std::string& out, size_t limit) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        // This is checked before each byte is added, so `out` never holds more than `limit` bytes.
        // It fails only when the decoded text would be longer than that.
        if (out.size() >= limit) return false;
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        const int value = Escape(text, i);
        if (value < 0) return false;
        out += static_cast<char>(value);
        // Skips the two hex digits just read.
        i += 2;
    }
    return true;
}

DataUriResult Base64(std::string_view text, std::string& out, size_t limit) {
    out.clear();
    // Each digit shifts six bits in. After four digits the 24 bits are split into three bytes,
    // high byte first.
    uint32_t bits = 0;
    int count = 0;
    size_t padding = 0;
    for (const char c : text) {
        if (IsSpace(c)) continue;
        // Padding is only counted. Any digit after an '=' is malformed, and more than two '=' are
        // refused after the loop.
        if (c == '=') {
            ++padding;
            continue;
        }
        const int digit = Base64Digit(c);
        if (digit < 0 || padding > 0) return DataUriResult::kMalformed;
        bits = (bits << 6) | static_cast<uint32_t>(digit);
        if (++count == 4) {
            if (out.size() + 3 > limit) return DataUriResult::kTooLarge;
            out += static_cast<char>(bits >> 16);
            out += static_cast<char>((bits >> 8) & 0xFF);
            out += static_cast<char>(bits & 0xFF);
            bits = 0;
            count = 0;
        }
    }
    // A last group of two or three digits gives one or two bytes.
    if (count == 1 || padding > 2) return DataUriResult::kMalformed;
    // Two digits give 12 bits, and the top 8 are the byte. For example, "QQ" gives 16 << 6 | 16 =
    // 1040, and 1040 >> 4 = 65, 'A'.
    if (count == 2) out += static_cast<char>(bits >> 4);
    if (count == 3) {
        // Three digits give 18 bits: two bytes plus two spare low bits.
        out += static_cast<char>(bits >> 10);
        out += static_cast<char>((bits >> 2) & 0xFF);
    }
    // The last group is added without a check, so it may push the size past `limit`.
    return out.size() > limit ? DataUriResult::kTooLarge : DataUriResult::kDecoded;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Lowers ASCII letters only, which is all that "data:" and ";base64" need.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

bool IsDataUri(std::string_view link) {
    while (!link.empty() && IsSpace(link.front())) link.remove_prefix(1);
    // Leading white space is skipped and the scheme is matched without regard to case.
    return link.size() >= 5 && SameIgnoringCase(link.substr(0, 5), "data:");
}

bool PercentDecode(std::string_view text, std::string& out) {
    std::string decoded;
    // Decoding never lengthens a text, so a limit of `text.size() + 1` is never reached. Only a
    // bad escape fails, and then `out` is left untouched.
    if (!Unescape(text, decoded, text.size() + 1)) return false;
    out = std::move(decoded);
    return true;
}

DataUriResult DecodeDataUri(std::string_view uri, std::string& bytes, uint32_t& format, size_t limit) {
    bytes.clear();
    format = 0;
    while (!uri.empty() && IsSpace(uri.front())) uri.remove_prefix(1);
    if (!IsDataUri(uri)) return DataUriResult::kMalformed;
    const size_t comma = uri.find(',');
    if (comma == std::string_view::npos) return DataUriResult::kMalformed;
    // The header between "data:" and the comma. Only its ";base64" suffix is looked at; a media
    // type in it is ignored.
    std::string_view header = uri.substr(5, comma - 5);
    while (!header.empty() && IsSpace(header.back())) header.remove_suffix(1);
    const bool base64 = header.size() >= 7 && SameIgnoringCase(header.substr(header.size() - 7), ";base64");
    const std::string_view data = uri.substr(comma + 1);
    // Base64 is at most four thirds of its bytes: a text that long is
    // refused before it is decoded.
    if ((base64 ? data.size() / 4 * 3 : data.size() / 3) > limit) return DataUriResult::kTooLarge;
    std::string text;
    // Base64 text gets a limit it never reaches, so only a bad escape fails. Percent text gets
    // limit + 1, so an overflow leaves more than `limit` bytes, which tells it apart from a bad
    // escape.
    if (!Unescape(data, text, base64 ? data.size() : limit + 1)) {
        return text.size() > limit ? DataUriResult::kTooLarge : DataUriResult::kMalformed;
    }
    if (base64) {
        const DataUriResult result = Base64(text, bytes, limit);
        if (result != DataUriResult::kDecoded) {
            // Partial output is dropped, so any failure leaves `bytes` empty.
            bytes.clear();
            return result;
        }
    } else {
        if (text.size() > limit) return DataUriResult::kTooLarge;
        bytes.swap(text);
    }
    format = PictureFormatOf(bytes);
    // Format 0 is the result when PictureFormatOf recognised no picture format. The bytes are
    // dropped so that only a recognised picture is returned.
    if (format == 0) {
        bytes.clear();
        return DataUriResult::kNoPicture;
    }
    return DataUriResult::kDecoded;
}

const char* DescribeDataUriResult(DataUriResult result) {
    switch (result) {
        case DataUriResult::kDecoded:
            return "decoded";
        case DataUriResult::kMalformed:
            return "its data: URI is malformed";
        case DataUriResult::kTooLarge:
            return "its data: URI holds more than 64 MB";
        case DataUriResult::kNoPicture:
            return "its data: URI holds no PNG, JPEG or GIF picture";
    }
    // Reached only for a value that is none of the enum's named results.
    return "";
}

}  // namespace SVG
