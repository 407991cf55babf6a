// The SVG reader: walks a parsed SVG document and hands each drawable
// element, as a drawing object in host units, to the canvas.
//
//   SVG::WParser reader(document, &styles);   // reads the root
//   if (!reader.Rooted()) ... reader.Status() says why
//   const int32_t ok = reader.Parse(&canvas);  // 1 when drawn
//
// The reader keeps the id index, the current matrix (from the element's
// user space to host units), the definitions built for references and the
// guards that end reference cycles. It asks each element's computed style
// through a WStyleSource and knows nothing of CSS itself.
#ifndef SVGIMPORT_READER_H
#define SVGIMPORT_READER_H

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "markup/parser/dom/dom_handle.h"
#include "markup/prefix_bindings.h"
#include "svgimport/coordinates.h"
#include "svgimport/drawing_canvas.h"
#include "svgimport/even_odd.h"
#include "svgimport/names.h"
#include "svgimport/objects.h"
#include "svgimport/style_source.h"

namespace SVG {

namespace detail {
class Attributes;
struct MaskPieces;
struct GradientSource;
class ContentReuse;
class PathMeasure;
}
class WPathVertices;
struct WPathVertex;

// Why a document gives no drawing.
enum class WReadStatus {
    kRead,          // the root was taken
    kNoRoot,        // the document has no element
    kNotSvg,        // its first element is not `svg`
    kSvgElsewhere,  // its first element is an `svg` of no namespace or another than SVG's
    kEmptyViewBox,  // the root's view box has no width or no height
    kEmptyRoot,     // the root's width or height is 0, which disables its rendering
    kNegativeRoot,  // the root's width or height is negative, an error
};
// A sentence for the user.
const char* DescribeReadStatus(WReadStatus status);

// A document node inside the element tree (the parser makes none).
class WParserException {};

// An element's box in user units of its own space (after its transform),
// for definitions in objectBoundingBox units.
struct WBox {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// A viewport's rectangle in user units of the space around it.
struct ViewportRegion {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// An element drawn again counts once for each kDrawnAgainBytes of its
// attributes (a path's data, a polygon's points), so that the budget bounds
// what is drawn again and not only how many elements.
inline constexpr size_t kDrawnAgainBytes = 256;

// How much a drawing may multiply its content through references. One
// budget of elements drawn again: those inside `use`, marker instances
// (each instance counting too) and pattern tiles (each tile's content as
// drawn, and each tile drawn as one more), and the content of a clip path
// or mask for each element that uses it; a large element counts as several.
// It is `drawnAgain`, and `perElement` more for each element of the
// document, so that a large drawing of many clipped elements is not cut.
// Past it nothing more is drawn; past `nestedBuilds` definitions built
// inside definitions, for one element's style, nothing more is built
// (documents that nest references to several copies of the next level
// would otherwise never end).
// A text's runs are drawn as they are made, but those of a text whose
// chunks are anchored, that reads right to left in places or that a clip
// path in box units clips are kept to be worked out first, up to
// `keptTextRuns` of them: a text of more is laid out twice, the first time
// to work them out.
struct WReadLimits {
    long drawnAgain = 100000;
    long nestedBuilds = 10000;
    long perElement = 4;
    long keptTextRuns = 65536;
};

// Which bounds a drawing met: each cut something the document holds, and
// the import says so.
struct WLimitsMet {
    bool drawnAgain = false;    // elements drawn again past the budget
    bool nestedBuilds = false;  // definitions past WReadLimits::nestedBuilds
    bool depth = false;         // nesting or references deeper than kMaxDepth
    bool hrefChain = false;     // a pattern's or gradient's xlink:href chain past kMaxDepth links
    bool hrefLinks = false;     // xlink:href links followed past the drawn-again budget's number
    bool clipDepth = false;     // clip paths or masks (or their content) nested past kMaxDepth
    bool maskStrokes = false;   // a mask shape's stroke past the outline's segments
    // Content the import does not take, counted for the warning.
    long filtered = 0;          // elements drawn without their `filter`
    long foreign = 0;           // foreignObject elements
    long animations = 0;        // animation elements
    // transform, gradientTransform and patternTransform lists that do not
    // read, each ignored whole, and the first of them as written.
    long unreadTransforms = 0;
    std::string firstUnreadTransform;
};

// The other documents a `use` names ("other.svg#id"), read for the reader.
class WLinkedDocuments {
  public:
    virtual ~WLinkedDocuments();
    // The first element of the document that `file` (a reference's part
    // before "#") names, read relative to the document that holds `from`;
    // null when it names none that may be read. A document is read once,
    // and lives as long as the reader; the drawn document's own name gives
    // its own first element.
    virtual markup::WDOMHandle Root(const markup::WDOMHandle& from, std::string_view file) = 0;
};

class WParser : public WCoordinates, public WTileDrawer {
  public:
    // Reads the root from the document's first element. `styles` must
    // outlive the reader.
    WParser(const markup::WDOMHandle& document, WStyleSource* styles, WReadLimits limits = {});
    ~WParser() override;
    WParser(const WParser&) = delete;
    WParser& operator=(const WParser&) = delete;

    // Where the documents a `use` names in its file part come from; none
    // by default (such a `use` draws nothing). Must outlive the reader.
    void SetLinkedDocuments(WLinkedDocuments* linked) { linked_ = linked; }

    bool Rooted() const { return rooted_; }
    WReadStatus Status() const { return status_; }

    // Indexes the ids, then draws the document on `canvas`: 1 when the
    // root was drawn, 0 without a canvas or a root. The id index is
    // emptied afterwards; the definitions stay until the reader goes.
    int32_t Parse(WCanvas* canvas);

    // Nesting deeper than this (elements inside elements, and references
    // inside references) is not followed.
    static constexpr int kMaxDepth = 256;
    const WReadLimits& Limits() const { return limits_; }
    const WLimitsMet& LimitsMet() const { return limitsMet_; }
    // The budget of elements drawn again for this document (Limits()
    // with its share for each element), and how much of it was spent.
    long DrawnAgainBudget() const;
    long DrawnAgain() const { return drawnAgain_; }
    // One line for each bound met ("drawing stopped after ..."), empty when none was.
    std::vector<std::string> DescribeLimitsMet() const;

    // --- The walk ---------------------------------------------------------
    int32_t DrawNode(const markup::WDOMHandle& node);
    // Every child in order; the last element's result, 0 for none.
    int32_t WalkChildren(const markup::WDOMHandle& node);

    // --- References -------------------------------------------------------
    // The element a reference text names ("url(#id)", "url( #id )",
    // "#id"); null for anything else or an unknown id.
    markup::WDOMHandle ResolveHref(std::string_view text) const;
    markup::WDOMHandle Resolve(const WStyleReference& reference) const;
    // A new definition built from a gradient, pattern, clip path or mask
    // element, or null (another element, or one whose building is under
    // way: a reference cycle). Gradients, patterns and masks are kept in the
    // definitions; a clip path is the caller's. `reach` (user units) is how
    // far past the box the paint shows: a stroke's outer half.
    const WDefsObject* ResolveReference(const markup::WDOMHandle& element, const WBox* box, double reach = 0);

    // Fills a presentation record from the element's computed style; `box`
    // is the element's box for definitions in objectBoundingBox units.
    // Its clip path and mask are built unless it is one they do not apply
    // to (kNone: a span in a text).
    enum class Effects { kOwn, kNone };
    void ResolveStyle(const markup::WDOMHandle& element, WPresentation& out, const WBox* box,
                      Effects effects = Effects::kOwn);

    // --- Builders (the current matrix is the element's space) ---------------
    std::unique_ptr<WRectangle> BuildRectangle(const markup::WDOMHandle& element);
    std::unique_ptr<WGradient> BuildGradient(const markup::WDOMHandle& element, const WBox* box, double reach = 0);
    std::unique_ptr<WPattern> BuildPattern(const markup::WDOMHandle& element, const WBox* box);
    // A clip path for an element of box `box` (its user space's).
    std::unique_ptr<WClippath> BuildClipPath(const markup::WDOMHandle& element, const WBox* box);
    std::unique_ptr<WMask> BuildMask(const markup::WDOMHandle& element, const WBox* box);

    // The canvas's call back for a pattern's tile: the pattern element's
    // children under the pattern's matrix (the whole matrix of its content
    // to host units).
    int32_t DrawPatternTile(const WPatternTile& tile) override;

    WDefinitions& Definitions() { return definitions_; }
    size_t IdCount() const { return ids_.size(); }

  private:
    struct Frame;
    friend struct Frame;

    int32_t ParseRoot(const markup::WDOMHandle& root);
    // Counts `count` elements drawn again: false, and nothing counted, when
    // they do not fit in the budget, which is then spent: every later
    // request is refused too.
    bool SpendDrawnAgain(long count);
    // What drawing the element again costs of the budget.
    static long DrawnAgainWeight(const detail::Attributes& attributes);
    // A new pass over the document: the budget whole again, nothing kept.
    void BeginPass();
    // Namespaces. While the ids are indexed, each element's name is read in
    // the namespaces in scope there: one of SVG's namespace written with a
    // prefix ("svg:rect", which the parser names by its prefix) is known by
    // its local name, one of another namespace is not drawn.
    void NoteName(const markup::WDOMHandle& element, const detail::Attributes& attributes);
    // Whether an element is of another namespace, and so not drawn.
    bool Foreign(const markup::WDOMHandle& element) const;
    // Whether an element named svg is of another namespace (or of a prefix
    // nothing binds).
    bool NamedSvgElsewhere(const markup::WDOMHandle& element) const;
  public:
    // The element's kind, a prefixed name of SVG's namespace by its local
    // name; kUnknownName for another namespace's.
    int32_t KindOf(const markup::WDOMHandle& element) const;
    // The element's local name in SVG's namespace; empty for another
    // namespace's.
    std::string SvgName(const markup::WDOMHandle& element) const;

  private:
    // Adds a clip path's child, in the current space, to the union `out`.
    void AddClipChild(const markup::WDOMHandle& child, WPath& out, int depth);
    // The clip of a mask's shapes (null for content it cannot stand for),
    // in the current space; `region` is the mask's in user units (none:
    // not known), `level` takes the level of its largest shape.
    std::unique_ptr<WClippath> BuildMaskClip(const markup::WDOMHandle& element, const WBox* box,
                                             const ViewportRegion* region, double* level);
    // Moves a mask's clip into the element's presentation (around its own
    // clip path) and its level into the element's opacity.
    void TakeMaskClip(WMask& mask, WPresentation& out);
    // Adds a mask's child, in the current space and under the opacity of
    // the groups around it in the mask, to its pieces.
    void AddMaskChild(const markup::WDOMHandle& child, detail::MaskPieces& out, double opacity, int depth);
    // Adds the region a mask child's stroke covers (a text's adds nothing).
    void AddMaskStroke(const markup::WDOMHandle& child, int32_t id, const detail::Attributes& attributes,
                       const WComputedStyle& style, detail::MaskPieces& out, double opacity);
    // The filled area of a shape child (`id` its kind) in the current space,
    // as a clip path takes it: a text as its box, a line as nothing.
    void AddShapePiece(const markup::WDOMHandle& child, int32_t id, const detail::Attributes& attributes,
                       WPath& piece);
    // The root matrix for a page of width x height host units.
    void SetRootSize(double width, double height);
    // Draws the root's content in the group of its own transform and style.
    int32_t DrawRoot();
    // The sides the root does not give, from the far corner of its content.
    void MeasureRoot();
    // The element's computed font size in its user units; the current one
    // when its style gives none.
    double FontSizeOf(const markup::WDOMHandle& element);
    using IdIndex = std::map<std::string, markup::WDOMHandle, std::less<>>;
    void IndexIds(const markup::WDOMHandle& node, int depth, IdIndex& into);
    // Counts the element's transform lists that do not read, for the
    // warning: each is met here once, however often it is drawn.
    void NoteUnreadTransforms(const markup::WDOMHandle& element, const detail::Attributes& attributes);
    // The element a `use` names, and the id index of its document (its
    // own references resolve there).
    markup::WDOMHandle ResolveUse(const markup::WDOMHandle& use, std::string_view href, const IdIndex*& index);
    // What the gradient element of that kind and its xlink:href chain give
    // every object that refers to it, read once an import.
    const detail::GradientSource& GradientSourceOf(const markup::WDOMHandle& element, int32_t kindId);
    // Whether one more link of a pattern's or gradient's xlink:href chain
    // may be followed: each element that uses one walks its chain (up to
    // kMaxDepth links), so the links of a pass stop at the number of the
    // drawn-again budget, and a chain is cut there.
    bool FollowHrefLink();
    int32_t DrawElement(const markup::WDOMHandle& element);
    // Lets an element's record go: a definition's once what it gives is
    // read (its style, its stops' or content's parent), a `use` target's
    // that is not drawn. An element being drawn keeps it, and so does one
    // read while a definition is built. A document of many definitions or
    // uses would otherwise hold a record (some 4 KB) for each.
    void LetRecordGo(const markup::WDOMHandle& definition);
    // Counts what of the element the import leaves out (its filter, an
    // element of a kind not imported) for the warnings.
    void NoteLeftOut(const markup::WDOMHandle& element, const detail::Attributes& attributes);
    // The builder of the element's kind.
    int32_t DrawByKind(const markup::WDOMHandle& element);
    WCanvas* Canvas() const { return canvas_; }
    // The element's computed style (the initial values when it has none);
    // valid until the next call.
    const WComputedStyle& StyleOf(const markup::WDOMHandle& element);
    // The kept style no longer holds (its element was released, or an
    // instance began or ended).
    void ForgetStyle();
    // False for an element whose display is none: nothing of it is drawn.
    bool Displayed(const markup::WDOMHandle& element);
    // A displayed span's font size in user units, its parent's given; none
    // for a span whose display is none. Its style is let go again;
    // `anchored` tells whether it anchors its chunks other than at their
    // start.
    std::optional<double> ShownSpanSize(const markup::WDOMHandle& span, double parentSize, bool* anchored);
    // The element's own opacity times that of the groups around it.
    double OpacityWithin(const markup::WDOMHandle& element);
    // The opacities of the elements a text's span lies in, up to the text
    // itself: each applies to the whole of its content.
    double OpacityAround(const markup::WDOMHandle& span, const markup::WDOMHandle& text);

    int32_t DoGroup(const markup::WDOMHandle& element);
    int32_t DoAnchor(const markup::WDOMHandle& element);
    int32_t DoUse(const markup::WDOMHandle& element);
    int32_t DoSwitch(const markup::WDOMHandle& element);
    // A nested svg: its viewport at x, y, width, height (the sizes of a
    // `use` that instances it in place of its own).
    int32_t DoNestedSvg(const markup::WDOMHandle& element, const WLength* width = nullptr,
                        const WLength* height = nullptr);
    // Opens the viewport `owner` establishes over `region` (in the current
    // space): clipped to it unless its overflow shows, its view box fitted
    // into it, percentages counting from it; draws `body` inside.
    template <typename Body>
    int32_t InViewport(const markup::WDOMHandle& owner, const ViewportRegion& region, Body body);
    int32_t DoPath(const markup::WDOMHandle& element);
    int32_t DoRect(const markup::WDOMHandle& element);
    int32_t DoEllipse(const markup::WDOMHandle& element, bool circle);
    int32_t DoLine(const markup::WDOMHandle& element);
    int32_t DoPoly(const markup::WDOMHandle& element, bool closed);
    int32_t DoText(const markup::WDOMHandle& element);
    // Lays the text out under the current matrix (its own transform
    // already in it) and draws its runs, or outlines them into
    // textOutlines_ while that is set.
    int32_t LayText(const markup::WDOMHandle& element, const detail::Attributes& attributes);
    // The steps of LayText (reader_text.cpp).
    struct TextLayout;
    // The text's glyph outlines, as a clip path takes it, appended to `out`.
    void AddTextOutlines(const markup::WDOMHandle& element, const detail::Attributes& attributes, WPath& out);
    // One run's outlines (its rough box where the host gives none); `at`
    // is its origin in the run's user space.
    void OutlineTextRun(const WText& run, WPoint at, double advance, double size);
    // A text run's presentation from its element, with the clip path and
    // mask of the text it belongs to.
    void StyleTextRun(const markup::WDOMHandle& textElement, const markup::WDOMHandle& element,
                      WPresentation& out, const WBox* box);
    int32_t DoImage(const markup::WDOMHandle& element);
    // Draws a path-shaped element: its style over the path's box, then the
    // canvas; then its markers over `vertices` (traced when Marked).
    void DrawPathObject(const markup::WDOMHandle& element, WPath& path, const WBox& box,
                        const WPathVertices& vertices);
    // --- Markers (markers.cpp) ---
    struct MarkerPlacement;
    // Whether the element's style names a marker: its vertices are traced.
    bool Marked(const markup::WDOMHandle& element);
    // Draws the markers of the element over its vertices, in its user
    // space (the current one), after the element itself; in a group of
    // `clip`, the element's clip path, where it has one.
    void DrawMarkers(const markup::WDOMHandle& element, const WPathVertices& path,
                     std::unique_ptr<WClippath> clip);
    MarkerPlacement PlaceMarker(const WStyleReference& reference);
    // One marker instance; false once the instance budget is spent.
    bool DrawMarker(const MarkerPlacement& marker, const WPathVertex& vertex, double strokeWidth, bool start);
    // Opens a group for `element` under `local` (composed into the current
    // matrix), draws `body` inside and closes it; false when the canvas
    // refused the group.
    template <typename Body>
    int32_t InGroup(const markup::WDOMHandle& element, const WMatrix& local, Body body);
    // The bounding box in the current user space of what `body` draws
    // (the union of its shapes' geometry, strokes left out); none when it
    // draws nothing.
    template <typename Body>
    std::optional<WBox> MeasureContent(Body body);
    // The element's clip path built again on `box` when it counts in box
    // units (a group's or a text's box is known only once measured).
    void ClipOnBox(const markup::WDOMHandle& element, WPresentation& out, const WBox& box);
    bool ClipsInBoxUnits(const markup::WDOMHandle& element);

    // A rounded rectangle as a path (corners as quarter ellipses).
    std::unique_ptr<WPath> RoundedRectPath(double x, double y, double w, double h, double rx,
                                           double ry) const;

    markup::WDOMHandle document_;
    markup::WDOMHandle root_;
    // The namespace declarations in scope during the indexing walk: each
    // prefix's namespace name, the empty prefix for the default namespace.
    markup::PrefixBindings namespaces_;
    // The elements not named as the parser names them: prefixed ones of
    // SVG's namespace and those of other namespaces, by node identity.
    struct ElementName {
        bool svg = false;
        int32_t kind = kUnknownName;
        std::string local;
    };
    std::unordered_map<const void*, ElementName> names_;
    const ElementName* NameEntry(const markup::WDOMHandle& element) const;
    bool rooted_ = false;
    bool rootViewBox_ = false;
    bool measureWidth_ = false;
    bool measureHeight_ = false;
    WReadStatus status_ = WReadStatus::kNoRoot;
    WStyleSource* styles_;
    // Where a text's runs go as outlines instead of being drawn.
    WPath* textOutlines_ = nullptr;
    WReadLimits limits_;
    WLimitsMet limitsMet_;
    WEvenOddBudget evenOdd_;  // shared by the even-odd clips and masks
    WCanvas* canvas_ = nullptr;
    IdIndex ids_;
    // The index references resolve in: the drawn document's, or that of the
    // other document whose content a `use` draws.
    const IdIndex* activeIds_ = &ids_;
    WLinkedDocuments* linked_ = nullptr;
    // The other documents' indexes, by their first element's identity.
    std::map<const void*, IdIndex> linkedIds_;
    WDefinitions definitions_;
    std::unordered_map<const void*, std::unique_ptr<detail::GradientSource>> gradientSources_;
    // The paths texts are set along, measured once an import however many
    // textPath elements name them.
    std::unordered_map<const void*, std::unique_ptr<detail::PathMeasure>> pathMeasures_;
    // Elements being drawn (the walk's ancestors, `use` targets included)
    // and definitions being built: met again, they are not followed.
    std::vector<const void*> drawing_;
    std::vector<const void*> building_;
    int uses_ = 0;           // `use` and marker instances open
    bool measuring_ = false;  // content drawn on a bounds canvas for a box
    int tiles_ = 0;          // pattern tiles being drawn
    long elements_ = 0;      // elements of the document
    long drawnAgain_ = 0;    // elements drawn again in this pass
    long hrefLinks_ = 0;     // links followed along xlink:href chains in this pass
    bool budgetSpent_ = false;
    // Clip-path and mask content built once for each space it is used in.
    std::unique_ptr<detail::ContentReuse> reuse_;
    long nestedBuilds_ = 0;  // definitions built for the current element's style
    // The product of the opacities of the groups being drawn (the root, the
    // `g`, `use`, `a` and symbol instances around the current element).
    double opacity_ = 1;
    // The last style asked for, and its element.
    const void* styleOf_ = nullptr;
    WComputedStyle style_;
};

// The identity of a DOM node: the same for every handle on it.
const void* NodeIdentity(const markup::WDOMHandle& node);

}  // namespace SVG

#endif  // SVGIMPORT_READER_H
