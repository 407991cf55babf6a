// A picture of many pixels in few bytes, for inputs that show one picture
// again and again: its decoding, not its bytes, is what each showing costs.
#ifndef BENCH_FLAT_PICTURE_H
#define BENCH_FLAT_PICTURE_H

#include <cstdint>
#include <string>

namespace bench {

// A black grey-scale PNG of width x height pixels (about a byte a thousand
// pixels) as a base64 data: URI.
std::string FlatPngDataUri(uint32_t width, uint32_t height);

}  // namespace bench

#endif  // BENCH_FLAT_PICTURE_H
