/*
 * Turns a text run's UTF-16 codes into document text: surrogate pairs are joined into one code,
 * and codes XML cannot carry become the replacement character. Each code then either joins a run
 * of bytes that is escaped at once or becomes a numeric reference. ContinuesCluster reads the same
 * pairs to find where a run must not be split.
 */
#include "text_markup.h"

#include <string_view>

#include "c_format.h"
#include "svgimport/clusters.h"
#include "xml_escape.h"

namespace svgf {
namespace {

bool HighSurrogate(uint32_t code) {
    return code >= 0xD800 && code <= 0xDBFF;
}
bool LowSurrogate(uint32_t code) {
    return code >= 0xDC00 && code <= 0xDFFF;
}
uint32_t FromSurrogates(uint32_t high, uint32_t low) {
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

void ReplaceAll(std::string& text, char special, std::string_view entity) {
    // The search goes on past the inserted entity, so its own characters are not matched again:
    // "a&b" becomes "a&amp;b", and the next search starts at 1 + 5 = 6.
    for (size_t at = text.find(special); at != std::string::npos;
         at = text.find(special, at + entity.size())) {
        text.replace(at, 1, entity);
    }
}

}  // namespace

void EscapeXmlText(std::string& text) {
    ReplaceAll(text, '&', "&amp;");
    ReplaceAll(text, '<', "&lt;");
    ReplaceAll(text, '>', "&gt;");
    ReplaceAll(text, '\'', "&apos;");
    ReplaceAll(text, '"', "&quot;");
}

uint16_t PlainQuote(uint16_t code) {
    if (code == 0x91 || code == 0x92) return '\'';
    if (code == 0x93 || code == 0x94) return '"';
    return code;
}

uint16_t CapitalOf(uint16_t code) {
    if (code >= 'a' && code <= 'z') return code - ('a' - 'A');
    // Latin-1 small letters sit 0x20 above their capitals; the division
    // sign between them is no letter.
    if (code >= 0xE0 && code <= 0xFE && code != 0xF7) return code - 0x20;
    // The capital of y with diaeresis lies outside Latin-1.
    if (code == 0xFF) return 0x178;
    return code;
}

std::string TextMarkup(const std::vector<uint16_t>& codes) {
    std::string markup;
    std::string plain;
    // Bytes gather in plain and are escaped together; flushing before each reference keeps the
    // output in the codes' order.
    auto flush = [&] {
        EscapeXmlText(plain);
        markup += plain;
        plain.clear();
    };
    for (size_t i = 0; i < codes.size(); ++i) {
        uint32_t code = codes[i];
        // A pair of surrogates is one character beyond U+FFFF; a half
        // alone is none, and XML cannot carry it.
        if (HighSurrogate(code) && i + 1 < codes.size() && LowSurrogate(codes[i + 1])) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written "&#128512;".
            code = FromSurrogates(code, codes[i + 1]);
            ++i;
        }
        if (!XmlCarries(code)) code = kReplacementCharacter;
        // A lone surrogate reaches here as U+FFFD and is written "&#65533;"; tab (9) becomes
        // "&#9;".
        if (code > 0xFF || code < 0x20) {
            flush();
            AppendC(markup, "&#%u;", static_cast<unsigned>(code));
        } else {
            plain += static_cast<char>(static_cast<unsigned char>(code));
        }
    }
    flush();
    return markup;
}

bool ContinuesCluster(const uint16_t* codes, size_t count, size_t at) {
    if (codes == nullptr || at == 0 || at >= count) return false;
    if (LowSurrogate(codes[at]) && HighSurrogate(codes[at - 1])) return true;
    uint32_t code = codes[at];
    // When the code at `at` or the one before it is part of a surrogate pair, the whole character
    // is what gets tested.
    if (HighSurrogate(code) && at + 1 < count && LowSurrogate(codes[at + 1]))
        code = FromSurrogates(code, codes[at + 1]);
    uint32_t previous = codes[at - 1];
    if (LowSurrogate(previous) && at >= 2 && HighSurrogate(codes[at - 2]))
        previous = FromSurrogates(codes[at - 2], previous);
    return SVG::Inseparable(previous, code);
}

}  // namespace svgf
