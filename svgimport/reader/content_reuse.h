// Clip-path and mask content built once for each space it is used in: a
// clip path or mask that many elements use gives each the geometry built
// for the first, so that the work grows with what is drawn, not with the
// users times the children.
#ifndef SVGIMPORT_CONTENT_REUSE_H
#define SVGIMPORT_CONTENT_REUSE_H

#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "markup/parser/dom/dom_handle.h"
#include "svgimport/matrix.h"
#include "svgimport/objects.h"

namespace SVG::detail {

// What the content's geometry depends on besides its element: the matrix it
// is converted with, and the font size and viewport its em and percentage
// lengths count from.
struct ContentKey {
    const void* element = nullptr;
    WMatrix matrix;
    double fontSize = 0;
    double viewportWidth = 0;
    double viewportHeight = 0;
    bool operator==(const ContentKey&) const = default;
};

// What the walk over the content made.
struct ReusedContent {
    long elements = 0;            // the content's elements, as the budget counts them
    std::unique_ptr<WPath> path;  // the union of the shapes (holes cut)
    // A mask's: the level of its largest shape, the box of what shows,
    // and content a clip cannot stand for.
    double level = 1;
    std::optional<svgf::HostBox> reach;
    bool unreadable = false;
};

// A new path of the same points, kinds, box and matrix (no presentation).
inline std::unique_ptr<WPath> CopyGeometry(const WPath& from) {
    auto path = std::make_unique<WPath>();
    path->points = from.points;
    path->kinds = from.kinds;
    path->box = from.box;
    path->matrix = from.matrix;
    return path;
}

class ContentReuse {
  public:
    // Kept at once at the most: a document whose users each have a space
    // of their own gains nothing from more, and holds no more than these.
    static constexpr size_t kMostKept = 64;

    const ReusedContent* Find(const ContentKey& key) const {
        for (const auto& [k, content] : kept_) {
            if (k == key) return &content;
        }
        return nullptr;
    }
    void Keep(const ContentKey& key, ReusedContent content) {
        if (kept_.size() >= kMostKept) kept_.erase(kept_.begin());
        kept_.emplace_back(key, std::move(content));
    }
    // The rectangle of a mask element whose fill makes its levels (a null
    // handle: none), once found.
    const markup::WDOMHandle* FindMaskRectangle(const void* mask) const {
        const auto hit = maskRectangles_.find(mask);
        return hit == maskRectangles_.end() ? nullptr : &hit->second;
    }
    void KeepMaskRectangle(const void* mask, const markup::WDOMHandle& rectangle) {
        maskRectangles_[mask] = rectangle;
    }
    void Clear() {
        kept_.clear();
        maskRectangles_.clear();
    }

  private:
    std::vector<std::pair<ContentKey, ReusedContent>> kept_;
    std::unordered_map<const void*, markup::WDOMHandle> maskRectangles_;
};

}  // namespace SVG::detail

#endif  // SVGIMPORT_CONTENT_REUSE_H
