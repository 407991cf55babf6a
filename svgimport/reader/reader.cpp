// The reader's frame: the root's coordinate system, the id index, the walk
// over the element tree with its dispatch, references and pattern tiles.
#include "svgimport/reader.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "content_reuse.h"
#include "markup/link_target.h"
#include "reader_detail.h"
#include "svgimport/stroke_outline.h"
#include "svgimport/path_data.h"
#include "svgimport/path_measure.h"

namespace SVG {

using markup::WDOMHandle;

namespace {

constexpr double kHostPerUser = static_cast<double>(kHostUnitsPerInch) / kUserUnitsPerInch;

// Names outside the element table whose content is drawn only through
// references, or never: descriptions, scripts, style sheets, fonts, filters
// and views hold no graphics of the drawing, whatever elements they hold.
bool IsReferencedOnly(std::string_view name) {
    static constexpr std::string_view kNames[] = {
        "symbol", "marker",   "metadata", "script",        "style",        "font",
        "filter", "font-face", "cursor",  "color-profile", "altGlyphDef", "view",
    };
    return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

bool IsAnimation(std::string_view name) {
    return name == "animate" || name == "set" || name == "animateTransform" || name == "animateMotion" ||
           name == "animateColor";
}

// Whether a `style` attribute's declarations name a filter other than none.
bool StyleNamesFilter(std::string_view style) {
    for (size_t at = style.find("filter"); at != std::string_view::npos; at = style.find("filter", at + 1)) {
        if (at > 0 && style[at - 1] != ';' && style[at - 1] != ' ' && style[at - 1] != '\t') continue;
        size_t i = at + 6;
        while (i < style.size() && (style[i] == ' ' || style[i] == '\t')) ++i;
        if (i >= style.size() || style[i] != ':') continue;
        ++i;
        while (i < style.size() && (style[i] == ' ' || style[i] == '\t')) ++i;
        return style.compare(i, 4, "none") != 0;
    }
    return false;
}

}  // namespace

WStyleSource::~WStyleSource() = default;
WLinkedDocuments::~WLinkedDocuments() = default;

bool WStyleReference::operator==(const WStyleReference& other) const {
    return NodeIdentity(element) == NodeIdentity(other.element) && text == other.text;
}

const char* DescribeReadStatus(WReadStatus status) {
    switch (status) {
        case WReadStatus::kRead:
            return "The drawing was read.";
        case WReadStatus::kNoRoot:
            return "The document holds no element.";
        case WReadStatus::kNotSvg:
            return "The document is not an SVG drawing: its first element is not svg.";
        case WReadStatus::kSvgElsewhere:
            return "The document is not an SVG drawing: its first element, svg, is not in the SVG namespace.";
        case WReadStatus::kEmptyViewBox:
            return "The drawing's view box has no width or no height.";
        case WReadStatus::kEmptyRoot:
            return "The drawing's root has a width or height of 0, which draws nothing.";
        case WReadStatus::kNegativeRoot:
            return "The drawing's root has a negative width or height.";
    }
    return "";
}

const void* NodeIdentity(const WDOMHandle& node) {
    if (node.IsNull()) return nullptr;
    if (const void* tree = node->GetNode()) return tree;
    return node.Get();
}

WParser::WParser(const WDOMHandle& document, WStyleSource* styles, WReadLimits limits)
    : document_(document), styles_(styles), limits_(limits), reuse_(std::make_unique<detail::ContentReuse>()) {
    WDOMHandle element;
    for (WDOMHandle child = document_.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
        if (child.GetNodeType() == markup::kDOMElementNode) {
            element = child;
            break;
        }
    }
    if (element.IsNull()) {
        status_ = WReadStatus::kNoRoot;
        return;
    }
    // The root's name in the namespaces it declares itself; the indexing
    // walk reads every element's anew.
    NoteName(element, detail::Attributes(element));
    namespaces_.Clear();
    if (KindOf(element) != element::kSvg) {
        status_ = NamedSvgElsewhere(element) ? WReadStatus::kSvgElsewhere : WReadStatus::kNotSvg;
        return;
    }
    root_ = element;
    if (ParseRoot(element) != 0) {
        rooted_ = true;
        status_ = WReadStatus::kRead;
    }
}

WParser::~WParser() = default;

int32_t WParser::ParseRoot(const WDOMHandle& root) {
    const detail::Attributes attributes(root);
    const std::optional<detail::ViewBox> viewBox = detail::ViewBoxOf(attributes);
    if (viewBox && !(viewBox->width > 0 && viewBox->height > 0)) {
        status_ = WReadStatus::kEmptyViewBox;
        return 0;
    }

    // Lengths of the root count at 96 user units (CSS pixels) to the inch.
    Current() = WMatrix(kHostPerUser, 0, 0, kHostPerUser, 0, 0);
    UpdateInverse();
    WLength width = attributes.Length(attribute::kWidth);
    WLength height = attributes.Length(attribute::kHeight);
    // A width or height of 0, in any unit, disables the drawing's rendering;
    // a negative one is an error (SVG 1.1, the `svg` element).
    const auto given = [](const WLength& length) { return length.kind != unit::kNone; };
    if ((given(width) && width.value < 0) || (given(height) && height.value < 0)) {
        status_ = WReadStatus::kNegativeRoot;
        return 0;
    }
    if ((given(width) && width.value == 0) || (given(height) && height.value == 0)) {
        status_ = WReadStatus::kEmptyRoot;
        return 0;
    }
    // A share of a viewport the document does not have (width="100%") is
    // no size: the view box, else the content, gives it.
    const bool hasWidth = width.kind != unit::kNone && width.kind != unit::kPercent;
    const bool hasHeight = height.kind != unit::kNone && height.kind != unit::kPercent;
    LengthToHost(width, kHorizontal);
    LengthToHost(height, kVertical);
    if (viewBox) {
        // A missing side keeps the view box's proportions; with neither
        // side the view box's own size counts, in user units.
        if (!hasWidth && !hasHeight) {
            width.value = viewBox->width * kHostPerUser;
            height.value = viewBox->height * kHostPerUser;
        } else if (!hasWidth) {
            width.value = height.value * viewBox->width / viewBox->height;
        } else if (!hasHeight) {
            height.value = width.value * viewBox->height / viewBox->width;
        }
    } else {
        // Without a view box a missing side reaches as far as the content.
        if (!hasWidth) width.value = 0;
        if (!hasHeight) height.value = 0;
        measureWidth_ = !hasWidth;
        measureHeight_ = !hasHeight;
    }
    rootViewBox_ = viewBox.has_value();
    SetRootSize(width.value, height.value);
    return 1;
}

void WParser::SetRootSize(double width, double height) {
    const detail::Attributes attributes(root_);
    WMatrix matrix(kHostPerUser, 0, 0, -kHostPerUser, 0, height);
    if (const std::optional<detail::ViewBox> viewBox = detail::ViewBoxOf(attributes); viewBox && rootViewBox_) {
        // The view box fitted into the page as preserveAspectRatio says.
        const ViewportRegion page{0, 0, width / kHostPerUser, height / kHostPerUser};
        matrix.Multiply(detail::ViewBoxMatrix(*viewBox, detail::AspectRatioOf(attributes), page));
    }
    SetRoot(matrix, width, height);
    if (rootViewBox_) {
        // Percentages count from the view box.
        if (const std::optional<detail::ViewBox> viewBox = detail::ViewBoxOf(attributes))
            SetViewport(viewBox->width, viewBox->height);
    }
}

std::vector<std::string> WParser::DescribeLimitsMet() const {
    std::vector<std::string> lines;
    const std::string depth = std::to_string(kMaxDepth);
    const std::pair<bool, std::string> bounds[] = {
        {limitsMet_.drawnAgain, "drawing stopped after " + std::to_string(DrawnAgainBudget()) +
                                    " elements drawn again through references (`use` and marker instances, "
                                    "pattern tiles, clip paths and masks for each element using them); the rest "
                                    "was left out"},
        {limitsMet_.hrefLinks, "xlink:href links of patterns and gradients stopped after " +
                                   std::to_string(DrawnAgainBudget()) +
                                   " followed in all; the chains were cut there and nothing past was taken over"},
        {limitsMet_.nestedBuilds, "an element's style stopped after " + std::to_string(limits_.nestedBuilds) +
                                      " nested definitions; the rest was left out"},
        {limitsMet_.depth, "elements or references nested deeper than " + depth + " levels were left out"},
        {limitsMet_.hrefChain, "an xlink:href chain of patterns or gradients longer than " + depth +
                                   " links was cut there; nothing past the cut was taken over"},
        {limitsMet_.clipDepth, "clip paths or masks nested deeper than " + depth +
                                   " levels were left out; what they would have hidden shows"},
        {limitsMet_.maskStrokes, "a mask shape's stroke of more than " + std::to_string(kMostOutlineSegments) +
                                     " segments was left out of its mask"},
    };
    for (const auto& [met, line] : bounds) {
        if (met) lines.push_back(line);
    }
    const auto times = [](long n, const char* one, const char* many) {
        return n == 1 ? std::string(one) : std::to_string(n) + " " + many;
    };
    if (limitsMet_.filtered > 0) {
        lines.push_back("filter effects are not imported: " +
                        times(limitsMet_.filtered, "an element was", "elements were") + " drawn without " +
                        (limitsMet_.filtered == 1 ? "its" : "theirs"));
    }
    if (limitsMet_.foreign > 0) {
        lines.push_back("foreignObject content is not imported: " +
                        times(limitsMet_.foreign, "one was", "were") + " left out");
    }
    if (limitsMet_.unreadTransforms > 0) {
        lines.push_back(times(limitsMet_.unreadTransforms, "a transform list that does not read was",
                              "transform lists that do not read were") +
                        " ignored whole" + (limitsMet_.unreadTransforms == 1 ? ": " : ", the first: ") +
                        limitsMet_.firstUnreadTransform);
    }
    if (limitsMet_.animations > 0) {
        lines.push_back("animation is not imported: " +
                        times(limitsMet_.animations, "an animation element was", "animation elements were") +
                        " left out, and the drawing shows its state before any");
    }
    return lines;
}

long WParser::DrawnAgainBudget() const {
    const double budget = static_cast<double>(limits_.drawnAgain) +
                          static_cast<double>(limits_.perElement) * static_cast<double>(elements_);
    return static_cast<long>(std::clamp(budget, 0.0, 1e15));
}

long WParser::DrawnAgainWeight(const detail::Attributes& attributes) {
    // What an element draws grows with its attributes (a path's data, a
    // polygon's points): a large one counts as one element for each
    // kDrawnAgainBytes of them, so that the budget bounds the drawing drawn
    // again, not only its number of elements.
    size_t bytes = 0;
    for (const detail::Attribute& attribute : attributes.All()) bytes += attribute.value.size();
    return 1 + static_cast<long>(bytes / kDrawnAgainBytes);
}

bool WParser::SpendDrawnAgain(long count) {
    if (!budgetSpent_ && count <= DrawnAgainBudget() - drawnAgain_) {
        drawnAgain_ += count;
        return true;
    }
    budgetSpent_ = true;
    limitsMet_.drawnAgain = true;
    return false;
}

bool WParser::FollowHrefLink() {
    if (hrefLinks_ >= DrawnAgainBudget()) {
        limitsMet_.hrefLinks = true;
        return false;
    }
    ++hrefLinks_;
    return true;
}

void WParser::BeginPass() {
    drawnAgain_ = 0;
    hrefLinks_ = 0;
    budgetSpent_ = false;
    reuse_->Clear();
}

int32_t WParser::Parse(WCanvas* canvas) {
    if (canvas == nullptr || !rooted_) return 0;
    elements_ = 0;
    IndexIds(root_, 0, ids_);
    if (measureWidth_ || measureHeight_) MeasureRoot();
    canvas_ = canvas;
    BeginPass();
    if (Displayed(root_)) {
        detail::Visit visit(drawing_, root_);
        DrawRoot();
    }
    ids_.clear();
    linkedIds_.clear();
    canvas_ = nullptr;
    return 1;
}

void WParser::MeasureRoot() {
    // The content drawn once where a page of no height would put it: its
    // far corner gives the missing sides.
    detail::BoundsCanvas bounds;
    canvas_ = &bounds;
    BeginPass();
    {
        detail::Visit visit(drawing_, root_);
        DrawRoot();
    }
    canvas_ = nullptr;
    const double width = measureWidth_ ? std::max(bounds.Right(), 0.0) : Width();
    const double height = measureHeight_ ? std::max(Height() - bounds.Bottom(), 0.0) : Height();
    SetRootSize(width, height);
}

void WParser::IndexIds(const WDOMHandle& node, int depth, IdIndex& into) {
    const uint16_t type = node.GetNodeType();
    if (type == markup::kDOMDocumentNode) throw WParserException();
    if (type != markup::kDOMElementNode || depth > kMaxDepth) return;
    ++elements_;
    const detail::Attributes attributes(node);
    const size_t scope = namespaces_.Mark();
    NoteName(node, attributes);
    NoteUnreadTransforms(node, attributes);
    // A later element with the same id replaces the earlier one.
    if (const std::string_view* id = attributes.Find(attribute::kId)) into[std::string(*id)] = node;
    for (WDOMHandle child = node.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
        IndexIds(child, depth + 1, into);
    }
    namespaces_.Restore(scope);
}

void WParser::NoteUnreadTransforms(const WDOMHandle& element, const detail::Attributes& attributes) {
    if (Foreign(element)) return;  // another namespace's attributes are not SVG's to read
    const int32_t kind = KindOf(element);
    const std::pair<int32_t, const char*> lists[] = {
        {attribute::kTransform, "transform"},
        {kind == element::kLinearGradient || kind == element::kRadialGradient ? attribute::kGradientTransform
                                                                              : kUnknownName,
         "gradientTransform"},
        {kind == element::kPattern ? attribute::kPatternTransform : kUnknownName, "patternTransform"},
    };
    for (const auto& [id, name] : lists) {
        const std::string_view* text = id != kUnknownName ? attributes.Find(id) : nullptr;
        if (text == nullptr || TransformListReads(*text)) continue;
        if (limitsMet_.unreadTransforms++ == 0) {
            // A few words of it, on one line.
            constexpr size_t kMost = 40;
            std::string written(text->substr(0, kMost));
            for (char& c : written) {
                if (static_cast<unsigned char>(c) < 0x20) c = ' ';
            }
            limitsMet_.firstUnreadTransform =
                std::string(name) + "=\"" + written + (text->size() > kMost ? "...\"" : "\"");
        }
    }
}

int32_t WParser::DrawNode(const WDOMHandle& node) {
    switch (node.GetNodeType()) {
        case markup::kDOMElementNode:
            return DrawElement(node);
        case markup::kDOMDocumentNode:
            throw WParserException();
        default:
            return 1;
    }
}

int32_t WParser::WalkChildren(const WDOMHandle& node) {
    int32_t result = 0;
    for (WDOMHandle child = node.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
        result = DrawNode(child);
    }
    return result;
}

int32_t WParser::DrawElement(const WDOMHandle& element) {
    // An element met again inside itself (through `use`) or nested too
    // deep is not drawn.
    detail::Visit visit(drawing_, element);
    if (!visit.Entered()) {
        if (visit.TooDeep()) limitsMet_.depth = true;
        // The `use` that names it made its record to compare.
        LetRecordGo(element);
        return 0;
    }
    // Once drawn or left out, the element's style is not asked for again
    // but through a reference (which has it computed anew): it goes then,
    // so that only the styles of the elements being drawn are held.
    struct Drawn {
        WParser& parser;
        const WDOMHandle& element;
        ~Drawn() {
            parser.ForgetStyle();
            if (parser.styles_ != nullptr) parser.styles_->Release(element);
        }
    } drawn{*this, element};
    {
        const detail::Attributes attributes(element);
        if ((uses_ > 0 || tiles_ > 0) && !SpendDrawnAgain(DrawnAgainWeight(attributes))) return 0;
        // Elements of other namespaces, and those whose conditions fail,
        // draw nothing.
        if (Foreign(element)) return 1;
        if (!detail::ConditionsHold(attributes)) return 1;
        NoteLeftOut(element, attributes);
    }
    // em and ex of the element's lengths count from its own font size;
    // display: none draws nothing of the element or its subtree (a
    // definition is drawn only through references and stays usable).
    const double parentFont = FontSize();
    SetFontSize(FontSizeOf(element));
    const int32_t result = Displayed(element) ? DrawByKind(element) : 1;
    SetFontSize(parentFont);
    return result;
}

void WParser::NoteLeftOut(const WDOMHandle& element, const detail::Attributes& attributes) {
    if (const std::string_view* filter = attributes.FindName("filter"); filter != nullptr && *filter != "none") {
        ++limitsMet_.filtered;
    } else if (const std::string_view* style = attributes.FindName("style");
               style != nullptr && StyleNamesFilter(*style)) {
        ++limitsMet_.filtered;
    }
    // An animation is met as its target's child: a shape draws none.
    for (WDOMHandle child = element.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
        if (child.GetNodeType() != markup::kDOMElementNode || KindOf(child) != kUnknownName) continue;
        if (IsAnimation(SvgName(child))) ++limitsMet_.animations;
    }
    if (KindOf(element) != kUnknownName) return;
    if (SvgName(element) == "foreignObject") ++limitsMet_.foreign;
}

int32_t WParser::DrawByKind(const WDOMHandle& element) {
    switch (KindOf(element)) {
        case element::kG:
            return DoGroup(element);
        case element::kDefs:
        case element::kDesc:
        case element::kTitle:
        case element::kLinearGradient:
        case element::kRadialGradient:
        case element::kPattern:
        case element::kClipPath:
        case element::kMask:
            return 1;  // drawn only through references
        case element::kPath:
            return DoPath(element);
        case element::kText:
            return DoText(element);
        case element::kRect:
            return DoRect(element);
        case element::kCircle:
            return DoEllipse(element, true);
        case element::kEllipse:
            return DoEllipse(element, false);
        case element::kLine:
            return DoLine(element);
        case element::kPolyline:
            return DoPoly(element, false);
        case element::kPolygon:
            return DoPoly(element, true);
        case element::kUse:
            return DoUse(element);
        case element::kImage:
            return DoImage(element);
        case element::kSwitch:
            return DoSwitch(element);
        case element::kA:
            return DoAnchor(element);
        case element::kSvg:
            return DoNestedSvg(element);
        case kUnknownName:
            if (IsReferencedOnly(SvgName(element))) return 1;
            return WalkChildren(element);
        default:  // stop
            return WalkChildren(element);
    }
}

double WParser::FontSizeOf(const WDOMHandle& element) {
    // Through the kept answer: the walk asks for the rest of the
    // element's style next.
    const WComputedStyle& style = StyleOf(element);
    if (!style.font || !style.font->size) return FontSize();
    const WStyleNumber size = *style.font->size;
    if (!(size.value > 0) || !std::isfinite(size.value)) return FontSize();
    switch (size.unit) {
        case style_unit::kPx:
        case style_unit::kNumber:
            return size.value;
        case style_unit::kPercent:
            return FontSize() * size.value / 100;
        default:
            return FontSize();
    }
}

WDOMHandle WParser::ResolveHref(std::string_view text) const {
    std::string_view id;
    if (text.size() >= 3 && (text.substr(0, 3) == "url" || text.substr(0, 3) == "URL")) {
        const size_t open = text.find('(');
        if (open == std::string_view::npos) return {};
        size_t i = open + 1;
        while (i < text.size() && IsWhiteSpace(text[i])) ++i;
        if (i >= text.size() || text[i] != '#') return {};
        const size_t close = text.find(')', i);
        id = text.substr(i + 1, close == std::string_view::npos ? std::string_view::npos : close - i - 1);
        while (!id.empty() && IsWhiteSpace(id.back())) id.remove_suffix(1);
    } else if (!text.empty() && text.front() == '#') {
        id = text.substr(1);
    } else {
        return {};
    }
    const auto hit = activeIds_->find(id);
    return hit == activeIds_->end() ? WDOMHandle() : hit->second;
}

WDOMHandle WParser::ResolveUse(const WDOMHandle& use, std::string_view href, const IdIndex*& index) {
    index = activeIds_;
    // Blanks and control characters around a link are no part of it.
    href = markup::TrimLink(href);
    const size_t hash = href.find('#');
    // A reference without a fragment names a whole document, which `use`
    // cannot draw.
    if (hash == std::string_view::npos) return {};
    if (hash == 0) return ResolveHref(href);
    if (linked_ == nullptr) return {};
    const WDOMHandle root = linked_->Root(use, href.substr(0, hash));
    if (root.IsNull()) return {};
    const void* identity = NodeIdentity(root);
    if (identity == NodeIdentity(root_)) {
        index = &ids_;
    } else {
        const auto [at, added] = linkedIds_.try_emplace(identity);
        // Its names are read in its own namespaces, from an empty scope.
        if (added) {
            markup::PrefixBindings outer;
            std::swap(outer, namespaces_);
            IndexIds(root, 0, at->second);
            std::swap(namespaces_, outer);
        }
        index = &at->second;
    }
    const auto hit = index->find(href.substr(hash + 1));
    return hit == index->end() ? WDOMHandle() : hit->second;
}

void WParser::LetRecordGo(const WDOMHandle& definition) {
    // One read while another definition is built stays: a chain of
    // definitions (clip paths clipped in turn, masks, xlink:href chains)
    // is read again for the next element that names any of it, and goes
    // once read from outside any build.
    if (styles_ == nullptr || definition.IsNull() || !building_.empty()) return;
    const void* identity = NodeIdentity(definition);
    if (std::find(drawing_.begin(), drawing_.end(), identity) != drawing_.end()) return;
    styles_->Release(definition);
}

WDOMHandle WParser::Resolve(const WStyleReference& reference) const {
    if (!reference.element.IsNull()) return reference.element;
    return ResolveHref(reference.text);
}

const WDefsObject* WParser::ResolveReference(const WDOMHandle& element, const WBox* box, double reach) {
    if (element.IsNull()) return nullptr;
    // A definition is read again for each element that names it.
    const detail::DrawingAgain again(styles_, false);
    switch (KindOf(element)) {
        case element::kLinearGradient:
        case element::kRadialGradient:
            return definitions_.Keep(BuildGradient(element, box, reach));
        case element::kPattern:
            return definitions_.Keep(BuildPattern(element, box));
        case element::kMask:
            return definitions_.Keep(BuildMask(element, box));
        default:
            return nullptr;
    }
}

int32_t WParser::DrawPatternTile(const WPatternTile& tile) {
    if (tile.pattern == nullptr) return 0;
    const auto* node = std::any_cast<WDOMHandle>(&tile.pattern->node);
    if (node == nullptr || node->IsNull()) return 0;
    WCanvas* const saved = canvas_;
    if (tile.canvas != nullptr) canvas_ = tile.canvas;
    if (canvas_ == nullptr) return 0;
    const double opacity = opacity_;
    {
        detail::MatrixFrame frame(*this);
        Current() = tile.matrix;
        UpdateInverse();
        // The tile's content is opaque but for its own opacities: the
        // filled object's transparency applies to the whole fill.
        opacity_ = 1;
        detail::Visit visit(drawing_, *node);
        // Each tile's content counts as drawn again, however often the
        // host asks for it, and so does each tile (a turned pattern's cell
        // clipped to its part, a phase's copy) even when its content is
        // small.
        ++tiles_;
        if (visit.Entered() && SpendDrawnAgain(1)) {
            const detail::DrawingAgain again(styles_, true);
            WalkChildren(*node);
        }
        --tiles_;
    }
    LetRecordGo(*node);
    opacity_ = opacity;
    canvas_ = saved;
    return 1;
}

}  // namespace SVG
