// Images: the picture file an image names goes to the host's own image
// import through a sub-context and a callback block, and what the host made
// of it goes to the host's image entry over the image's box.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "canvas_detail.h"
#include "platform/link_target.h"
#include "platform/messages.h"
#include "svgimport/data_uri.h"
#include "svgimport/import_caption.h"

namespace SVG {

using detail::NewRecord;
using detail::RoundHost;
namespace svc = svgf::svc;

int32_t SVGF_CALL ImageLoadCallback(svgf::HostImageCallbackBlock* block, svgf::HostWord, svgf::HostWord picture,
                                    svgf::HostWord a4, svgf::HostWord, svgf::HostWord, svgf::HostWord,
                                    svgf::HostWord, svgf::HostWord) {
    if (block == nullptr) return 0;
    const auto load = detail::Service<svc::ImageLoadFn>(block->services, svc::kImageLoad);
    block->result1 = load != nullptr ? load(picture) : 0;
    block->result2 = a4;
    return 0;
}

int32_t WCanvas_UDI::LoadLinkedImage(const WImage& image, svgf::HostWord* value1, svgf::HostWord* value2,
                                     bool* told) {
    if (told != nullptr) *told = false;
    const std::string_view link = image.href.Text();
    // The files to ask for, in turn, each with the format its bytes show.
    struct Ask {
        std::string file;
        uint32_t format;
    };
    std::vector<Ask> asks;
    if (IsDataUri(link)) {
        uint32_t format = 0;
        std::string embedded = EmbeddedPictureFile(link, format);
        if (embedded.empty()) return 0;
        asks.push_back({std::move(embedded), format});
    } else {
        for (PictureFile& file : PictureFiles(link)) {
            // The name's extension where the bytes show no picture: the
            // host may reach a file the module cannot.
            uint32_t format = file.facts != nullptr ? file.facts->format : 0;
            if (format == 0) format = ImageFormatOf(link);
            if (format != 0) asks.push_back({std::move(file.name), format});
        }
    }
    const svgf::HostServiceTable* services = Services();
    const auto prepare = detail::Service<svc::SubContextFn>(services, svc::kImportSubContext8);
    const auto open = detail::Service<svc::OpenImageHandleFn>(services, svc::kOpenImageHandle);
    const auto run = detail::Service<svc::SubContextFn>(services, svc::kImportSubContext0);
    const auto release = detail::Service<svc::ReleaseHandleFn>(services, svc::kReleaseHandle);
    if (asks.empty() || prepare == nullptr || open == nullptr || run == nullptr || release == nullptr) return 0;

    auto sub = NewRecord<svgf::FilterContext>();
    auto block = NewRecord<svgf::HostImageCallbackBlock>();
    if (sub == nullptr || block == nullptr) return 0;
    sub->size = svgf::kContextSize;
    sub->flags = svgf::kSubContextImageFlags;
    sub->subWord12 = 1;
    sub->subWord180 = 1;
    sub->services = context_->services;
    sub->fileName = asks.front().file.data();
    sub->formatCode = asks.front().format;
    if (prepare(sub.get()) == 0) return 0;

    block->services = context_->services;
    block->callback = &ImageLoadCallback;
    const svgf::HostHandle handle = open(svgf::kImageHandleKind, block.get());
    if (handle == 0) return 0;
    sub->hostHandle = handle;
    int32_t loaded = 0;
    bool toldByHost = false;
    // Beside the document first, then the link as it is written.
    for (Ask& ask : asks) {
        sub->fileName = ask.file.data();
        sub->formatCode = ask.format;
        if (&ask != &asks.front()) sub->errorCode = 0;
        loaded = run(sub.get());
        if (loaded != 0) break;
        toldByHost = toldByHost || sub->errorCode == svgf::kErrPictureToldByHost;
    }
    if (told != nullptr) *told = loaded == 0 && toldByHost;
    if (loaded != 0) {
        *value1 = block->result1;
        *value2 = block->result2;
    }
    release(handle);
    sub->hostHandle = 0;
    return loaded != 0 ? 1 : 0;
}

namespace {

// A picture stands upright on the page when its matrix neither turns,
// skews nor mirrors it (user y grows down, host y up).
bool StandsUpright(const WMatrix& m) {
    return m.b == 0 && m.c == 0 && m.a > 0 && m.d < 0;
}

// The host matrix that carries the picture drawn into `box` (its first row
// along the box's upper edge) onto its user box under `toHost`.
svgf::HostTransform PicturePlacement(const WImage& image, const svgf::HostBox& box) {
    const WMatrix& m = image.matrix;
    const WPoint corner = m.Transform({image.userX, image.userY});
    const WPoint across = m.TransformVector({image.userWidth, 0});
    const WPoint down = m.TransformVector({0, image.userHeight});
    const double width = static_cast<double>(box.right) - box.left;
    const double height = static_cast<double>(box.bottom) - box.top;  // negative: downwards
    const double ax = across.x / width, ay = across.y / width;
    const double dx = down.x / height, dy = down.y / height;
    return svgf::HostTransform{{ax, dx, corner.x - ax * box.left - dx * box.top, ay, dy,
                                corner.y - ay * box.left - dy * box.top}};
}

// The part of `box` that a sliced picture shows, in the box's own frame
// (before the placement matrix): its user viewport laid over the box.
svgf::HostBox ShownPart(const WImage& image, const svgf::HostBox& box) {
    const WImage::Visible& v = *image.visible;
    const double sx = (static_cast<double>(box.right) - box.left) / image.userWidth;
    const double sy = (static_cast<double>(box.bottom) - box.top) / image.userHeight;
    const double left = box.left + (v.userX - image.userX) * sx;
    const double right = left + v.userWidth * sx;
    const double top = box.top + (v.userY - image.userY) * sy;
    const double bottom = top + v.userHeight * sy;
    return {std::max(box.left, RoundHost(std::min(left, right))), std::min(box.top, RoundHost(std::max(top, bottom))),
            std::min(box.right, RoundHost(std::max(left, right))),
            std::max(box.bottom, RoundHost(std::min(top, bottom)))};
}

}  // namespace

int32_t WCanvas_UDI::DrawImage(const WImage& image) {
    if (!Continue()) return 0;
    const auto [x, y, w, h] = detail::Upright(image.x, image.y, image.width, image.height);
    const svgf::HostBox box{RoundHost(x), RoundHost(y + h), RoundHost(x + w), RoundHost(y)};
    const Passes passes = ImagePassesOf(image.presentation);
    if (passes.count == 0) return 1;
    Records records;
    ApplyStyle(image.presentation, passes.pass[0], box, nullptr, records);
    svgf::HostTransform transform{};
    detail::InitialiseTransform(Services(), &transform);
    const bool upright = StandsUpright(image.matrix) || !(image.userWidth > 0 && image.userHeight > 0) ||
                         box.right <= box.left || box.top <= box.bottom;
    if (!upright) transform = PicturePlacement(image, box);
    // A link to what the import does not read (a remote address) is told
    // for what it is, as a style sheet's or a `use`'s is.
    const std::string_view link = image.href.Text();
    if (!IsDataUri(link)) {
        if (const char* cause = platform::UnreadLinkCause(platform::ClassifyLink(link).kind)) {
            const std::string document = context_ != nullptr && context_->fileName != nullptr ? context_->fileName : "";
            platform::ShowMessage(platform::MessageKind::Warning, svgf::kImportCaption,
                                  document + ": " + platform::ShownLink(platform::TrimLink(link)) +
                                      " was not read: " + cause);
            return 1;
        }
    }
    svgf::HostWord value1 = 0, value2 = 1;
    bool told = false;
    if (LoadLinkedImage(image, &value1, &value2, &told) == 0) {
        // An embedded picture that does not decode has had its word, as has
        // one the host told of.
        if (!told && !IsDataUri(image.href.Text()) && picturesNotLoaded_++ == 0)
            firstPictureNotLoaded_ = std::string(image.href.Text());
        return 1;
    }
    // The part that shows: the host crops the picture to it.
    svgf::HostBox shown = box;
    if (image.visible && !upright) {
        shown = ShownPart(image, box);
        if (shown.left >= shown.right || shown.bottom >= shown.top) return 1;
    } else if (image.visible) {
        const auto [vx, vy, vw, vh] = detail::Upright(image.visible->x, image.visible->y, image.visible->width,
                                                      image.visible->height);
        shown = {RoundHost(std::max(vx, x)), RoundHost(std::min(vy + vh, y + h)), RoundHost(std::min(vx + vw, x + w)),
                 RoundHost(std::max(vy, y))};
        if (shown.left >= shown.right || shown.bottom >= shown.top) return 1;
    }
    PushClipPaths(image.presentation.clipPath.get());
    if (const auto draw = Drawing<svgf::draw::ImageFn>(svgf::draw::kImage)) {
        draw(current_, &records.attributes, value1, value2, &box, &transform, &shown, &box, 0);
    }
    PopClipPaths(image.presentation.clipPath.get());
    return 1;
}

}  // namespace SVG
