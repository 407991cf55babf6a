// The abstract drawing interface's defaults: what a canvas without a host
// answers for text measures, glyph outlines, picture sizes and tiles.
#include "svgimport/drawing_canvas.h"

#include <cmath>

namespace SVG {

WTileDrawer::~WTileDrawer() = default;
WCanvas::~WCanvas() = default;

std::optional<WPictureSize> WCanvas::PictureSize(std::string_view) {
    return std::nullopt;
}

double WCanvas::MeasureText(const WText& text) {
    const WFont* font = text.presentation.font.get();
    if (font == nullptr || !std::isfinite(font->size.value)) return 0;
    // Joiners take no room.
    size_t characters = 0;
    const uint16_t* wide = text.text.Wide();
    for (size_t i = 0; wide != nullptr && i < text.text.WideLength(); ++i) characters += wide[i] != 0x200D ? 1 : 0;
    return std::fabs(font->size.value) * 0.5 * static_cast<double>(characters);
}

void WCanvas::MeasureAdvances(const WText& text, std::vector<double>& out) {
    const WFont* font = text.presentation.font.get();
    const uint16_t* wide = text.text.Wide();
    const size_t length = wide != nullptr ? text.text.WideLength() : 0;
    const double half = font != nullptr && std::isfinite(font->size.value) ? std::fabs(font->size.value) * 0.5 : 0;
    out.assign(length, 0.0);
    for (size_t i = 0; i < length; ++i) out[i] = wide[i] != 0x200D ? half : 0.0;
}

bool WCanvas::AppendTextOutlines(const WText&, WPath&) {
    return false;
}

int32_t WCanvas::OnHostCallback(svgf::HostHandle, const WPatternTile*, svgf::HostWord) {
    return 0;
}

}  // namespace SVG
