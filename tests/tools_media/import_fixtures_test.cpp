// The import's fixture documents (tests/data/import_fixtures/, a folder of
// them per subject), each imported by `svgfilter import`, exported again by
// `svgfilter export` and rendered by rsvg-convert beside the document it
// came from (or beside a spelled-out form of it, where rsvg-convert departs
// from SVG 1.1): the two renderings differ in no more than the row's share
// of pixels. What the import leaves out still imports cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>

#include "tool_renders.h"

namespace {

using namespace tool_renders;

// How the documents of one folder are rendered and compared.
struct Folder {
    const char* name;   // under import_fixtures/; "" for the documents at its top
    const char* label;  // in the test's name
    uint32_t pixels;    // rendered this many pixels square
    // The share of the reference rendering that must be inked, so that an
    // empty rendering cannot pass.
    double inked;
    // Writes what the folder's documents name beside them.
    void (*prepare)(const media_test::TempFolder&);
};

void NothingBeside(const media_test::TempFolder&) {}

// Linked images: a square picture and a wide one; and pictures whose names
// do not say what they are (a JPEG named .png, PNGs named .JPG, .dat and
// with no extension), with the JPEG by its own name too.
void PicturesBeside(const media_test::TempFolder& folder) {
    using host::media::ImageFormat;
    media_test::WriteFixture(folder, "picture.png", media_test::Quarters(16, 16), ImageFormat::kPng, 24);
    media_test::WriteFixture(folder, "wide.png", media_test::Quarters(32, 8), ImageFormat::kPng, 24);
    media_test::WriteFixture(folder, "photo.jpg", media_test::Quarters(16, 16), ImageFormat::kJpeg, 24);
    std::filesystem::copy_file(folder / "photo.jpg", folder / "photo.png");
    media_test::WriteFixture(folder, "wide.JPG", media_test::Quarters(32, 8), ImageFormat::kPng, 24);
    media_test::WriteFixture(folder, "picture.dat", media_test::Quarters(16, 16), ImageFormat::kPng, 24);
    media_test::WriteFixture(folder, "picture", media_test::Quarters(16, 16), ImageFormat::kPng, 24);
}

// The style sheets the folder's documents link lie beside them.
void SheetsBeside(const media_test::TempFolder& folder) {
    const std::filesystem::path sheets = std::string(SVGFILTER_TEST_DATA) + "/import_fixtures/css";
    for (const auto& entry : std::filesystem::directory_iterator(sheets)) {
        if (entry.path().extension() == ".css")
            std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
    }
}

// The document other fixtures' `use` elements name: laid beside them, a
// row of no table.
constexpr char kPartsLibrary[] = "markup/parts_library.svg";

void LibraryBeside(const media_test::TempFolder& folder) {
    std::filesystem::copy_file(std::string(SVGFILTER_TEST_DATA) + "/import_fixtures/" + kPartsLibrary,
                               folder / "parts_library.svg");
}

// A channel further apart than this counts the pixel as differing: glyph
// and shape edges a sub-pixel apart differ by less, a 30 % tint of a
// colour over white by more.
constexpr int kThreshold = 48;

// Documents of one feature each.
constexpr Folder kFeatures{"", "features", 100, 0.02, PicturesBeside};
// Style sheets: type, descendant, compound and sibling rules, "!important",
// inheritance and colour forms, "inherit", the media a sheet names, the
// sheet and type selectors of prefixed SVG elements, and sheets the prolog
// links.
constexpr Folder kCss{"css", "css", 100, 0.02, SheetsBeside};
// Content placed, sized, clipped and tiled through units, viewports, clip
// paths, gradients and patterns.
constexpr Folder kGeometry{"geometry", "geometry", 100, 0.02, NothingBeside};
// One paint feature each: what is shown and hidden, opacities, dashes, fill
// rules, stop opacities, paint on text, paint fallbacks, `use` inheritance,
// gradient and pattern strokes.
constexpr Folder kPaint{"paint", "paint", 100, 0.02, NothingBeside};
// Pictures and paints under transforms and boxes (turned and mirrored
// images, box-unit clips of groups and texts, strokes of no box, fine
// dashes, pattern phase and seams, mask gradients whose stops change both colour and
// opacity, far radial foci, a root of no size), exported at the finest
// precision with PNG pictures (kExact), so that the export's rounding stays
// out of the comparison.
constexpr Folder kPictures{"pictures", "pictures", 100, 0.02, NothingBeside};
// Markup: markup inside internal entities read as content, entities
// declared through parameter entities, attribute defaults of the internal
// subset, comments ended at their first closing mark, element names read
// in the namespaces in scope (prefixed SVG elements drawn and referred to,
// other namespaces' elements and their characters left out), links through
// any prefix bound to XLink, and `use` of elements of another document.
//
// rsvg-convert departs from SVG 1.1 for content of another document that
// refers further (a gradient of that document, a `use` inside the element):
// it draws neither. Those cases are the svgimport tests' (other documents)
// and other_documents_test.cpp's.
constexpr Folder kMarkup{"markup", "markup", 100, 0.02, LibraryBeside};
// Texts: characters in every encoding a document declares, spaces,
// placement of runs and anchors, fonts and their weights, shaped and
// right-to-left runs, hidden spans, texts in clip paths, rendered by
// rsvg-convert with the same fonts installed.
constexpr Folder kText{"text", "text", 200, 0.01, NothingBeside};

constexpr char kDefaults[] = "";
constexpr char kExact[] = "--precision 25400 --png";

struct FixtureRow {
    const Folder* folder;
    const char* name;
    double tolerance;  // share of pixels that may differ
    const char* exportFlags;
    // Why the tolerance exceeds 1 % or the threshold kThreshold; "" where
    // neither does.
    const char* note;
    // A document of the same folder whose rendering the round trip is
    // compared with instead of the fixture's own; nullptr for none.
    const char* against = nullptr;
    int threshold = kThreshold;
};

void PrintTo(const FixtureRow& row, std::ostream* out) {
    *out << row.folder->label << "/" << row.name;
}

// rsvg-convert places a list's first value only, draws no textPath, adds
// no word-spacing and no letter-spacing between spans, and fits no text to
// its textLength: a document of per-character lists, of text on straight
// paths, of spacing across spans or of fitted lengths is compared with its
// spelled-out form (each positioned character a span or text of its own,
// each line of text turned onto its path, each spacing a dx, each fitted
// length a letter-spacing or a scale), and it anchors a vertical line
// (writing-mode tb) by the line's height, not its length (the spelled-out
// form starts each line where its anchor puts it). Nor does it turn
// characters by a rotate list or order the
// right-to-left spans of a text as one stretch (SVG 1.1 orders a chunk's
// characters as a whole): the reader's own tests hold those cases.
//
// Nor does it follow SVG 1.1 for these pictures: it draws a radial gradient
// whose focus lies outside its circle as a cone, where SVG 1.1 moves the
// focus onto the circle; it sizes a root without width, height and view
// box to what it draws, where the user space's origin stays the page's
// corner (the spelled-out root gives that page); it blends the stops of a
// linear gradient whose ends meet and draws nothing for a radius of zero,
// where SVG 1.1 paints the last stop alone (the spelled-out document
// paints it); and it applies a style element whose type names another
// style language than CSS (the spelled-out form leaves that element out).
const FixtureRow kRows[] = {
    {&kFeatures, "rect", 0.01, kDefaults, ""},
    {&kFeatures, "rounded_rect", 0.01, kDefaults, ""},
    {&kFeatures, "circle_ellipse", 0.01, kDefaults, ""},
    {&kFeatures, "line_polyline_polygon", 0.01, kDefaults, ""},
    {&kFeatures, "path_curves", 0.01, kDefaults, ""},
    {&kFeatures, "path_arcs", 0.01, kDefaults, ""},
    {&kFeatures, "relative_path", 0.01, kDefaults, ""},
    {&kFeatures, "group_transform", 0.01, kDefaults, ""},
    {&kFeatures, "nested_groups", 0.01, kDefaults, ""},
    {&kFeatures, "view_box", 0.01, kDefaults, ""},
    {&kFeatures, "linear_gradient", 0.01, kDefaults, ""},
    {&kFeatures, "radial_gradient", 0.01, kDefaults, ""},
    {&kFeatures, "pattern", 0.01, kDefaults,
     "the exported tile, in whole units of its own, is not a whole number of pixels at this size: the "
     "renderer "
     "resamples it, and the checker's edges soften",
     nullptr, 100},
    {&kFeatures, "pattern_checker", 0.01, kDefaults,
     "the exported tile, in whole units of its own, is not a whole number of pixels at this size: the "
     "renderer "
     "resamples it, and the checker's edges soften",
     nullptr, 100},
    {&kFeatures, "clip_path", 0.01, kDefaults, ""},
    {&kFeatures, "mask", 0.01, kDefaults, ""},
    {&kFeatures, "mask_luminance", 0.01, kDefaults, ""},
    {&kFeatures, "opacity", 0.01, kDefaults, ""},
    {&kFeatures, "stroke_styles", 0.01, kDefaults, ""},
    {&kFeatures, "style_sheet", 0.01, kDefaults, ""},
    {&kFeatures, "style_attribute", 0.01, kDefaults, ""},
    {&kFeatures, "inherited_style", 0.01, kDefaults, ""},
    {&kFeatures, "use", 0.01, kDefaults, ""},
    {&kFeatures, "link", 0.01, kDefaults, ""},
    {&kFeatures, "switch", 0.01, kDefaults, ""},
    {&kFeatures, "image", 0.01, kDefaults, ""},
    // Pictures known by their bytes, whatever their names' extensions say;
    // rsvg-convert goes by an extension that names another format and draws
    // nothing there (the spelled-out form names each by its format).
    {&kFeatures, "image_by_content", 0.01, kExact, "", "image_by_content_spelled_out"},
    {&kFeatures, "dashes", 0.01, kDefaults, ""},
    {&kFeatures, "stroke_opacity", 0.01, kDefaults, ""},
    {&kFeatures, "markers", 0.01, kDefaults, ""},
    {&kFeatures, "text", 0.02, kDefaults, "the host lays the characters out again with its own fonts"},

    {&kCss, "selectors", 0.01, kDefaults, ""},
    {&kCss, "entity_child", 0.01, kDefaults, ""},
    {&kCss, "important", 0.01, kDefaults, ""},
    {&kCss, "colour_names", 0.01, kDefaults, ""},
    {&kCss, "colour_forms", 0.01, kDefaults, ""},
    {&kCss, "current_colour", 0.01, kDefaults, ""},
    {&kCss, "keywords", 0.01, kDefaults, ""},
    {&kCss, "em_own_size", 0.01, kDefaults, ""},
    {&kCss, "selector_groups", 0.01, kDefaults, ""},
    {&kCss, "name_case", 0.01, kDefaults, ""},
    {&kCss, "malformed_declarations", 0.01, kDefaults, ""},
    {&kCss, "style_types", 0.01, kDefaults, "", "style_types_spelled_out"},
    {&kCss, "prefixed_elements", 0.01, kDefaults, ""},
    {&kCss, "extra_values", 0.01, kDefaults, ""},
    {&kCss, "stray_brace", 0.01, kDefaults, ""},
    // rsvg-convert draws no system colour (the spelled-out form gives the
    // desktop's colours).
    {&kCss, "system_colours", 0.01, kDefaults, "", "system_colours_spelled_out"},
    // A sheet linked by an instruction before a DOCTYPE with an external
    // identifier.
    {&kCss, "sheet_before_doctype", 0.01, kDefaults, ""},
    // Class and id names of scripts beyond Latin-1, as characters and as
    // escapes, in the document's sheet and in a linked one.
    {&kCss, "script_names", 0.01, kDefaults, ""},

    {&kGeometry, "units_inch", 0.01, kDefaults, ""},
    {&kGeometry, "units_relative", 0.01, kDefaults, ""},
    {&kGeometry, "units_viewbox", 0.01, kDefaults, ""},
    {&kGeometry, "units_points", 0.01, kDefaults, ""},
    {&kGeometry, "no_size", 0.01, kDefaults, ""},
    {&kGeometry, "ratio_meet", 0.01, kDefaults, ""},
    {&kGeometry, "ratio_slice", 0.01, kDefaults, ""},
    {&kGeometry, "ratio_root", 0.01, kDefaults, ""},
    {&kGeometry, "ratio_root_slice", 0.01, kDefaults, ""},
    {&kGeometry, "symbol_sprite", 0.01, kDefaults, ""},
    {&kGeometry, "clip_units", 0.01, kDefaults, ""},
    {&kGeometry, "clip_shapes", 0.01, kDefaults, ""},
    // A clip path's use child takes the clip rule of the use and the clip
    // path.
    {&kGeometry, "clip_use_rule", 0.01, kDefaults, ""},
    {&kGeometry, "root_effects", 0.01, kDefaults, ""},
    {&kGeometry, "gradient_direction", 0.01, kDefaults, ""},
    {&kGeometry, "structure", 0.01, kDefaults, ""},
    {&kGeometry, "gradient_spread", 0.01, kDefaults, ""},
    {&kGeometry, "radial_ellipse", 0.01, kDefaults, ""},
    // Circles wider than the shape's box, and reflected rings.
    {&kGeometry, "radial_reach", 0.05, kDefaults, "the reflected rings' narrow bands soften at this size"},
    {&kGeometry, "stroke_scaled", 0.01, kDefaults, ""},
    {&kGeometry, "stroke_uneven", 0.01, kDefaults, ""},
    {&kGeometry, "pattern_turned", 0.01, kDefaults, ""},
    // Markers of every kind; the renderer leaves out the one at the end of
    // a subpath that a move follows (every vertex takes one).
    {&kGeometry, "markers", 0.01, kDefaults, ""},
    {&kGeometry, "pattern_units", 0.04, kDefaults,
     "the export writes the 25-unit tile of the view-boxed pattern in whole units of its own (260 for "
     "260.4), "
     "which the renderer resamples: its edges soften"},
    {&kGeometry, "image_ratio", 0.02, kDefaults,
     "the export writes pictures as JPEG by default: its ringing at the pictures' colour edges"},
    // Masks of plain shapes: a picture in a circle, a square with a circle
    // cut out, uniform levels, a design tool's alpha mask on a group and a
    // mask that names itself; a group masked by a shape it names, in box
    // units.
    {&kGeometry, "mask_shapes", 0.02, kDefaults,
     "the picture in the circle is written as JPEG by default: its ringing at its colour edges"},
    {&kGeometry, "mask_design", 0.01, kDefaults, ""},
    {&kGeometry, "mask_group", 0.01, kDefaults, ""},
    // Round caps on subpaths of no length, a close right after a move
    // among them.
    {&kGeometry, "zero_length_caps", 0.01, kDefaults, ""},
    // Mitred corners that their miter limit (written, inherited, initial)
    // cuts and does not cut.
    {&kGeometry, "miter_limits", 0.01, kDefaults, ""},
    // Titles, descriptions, metadata, views, filters, fonts and scripts
    // draw none of the graphics they hold.
    {&kGeometry, "descriptions_not_drawn", 0.01, kDefaults, ""},
    // Lines, polygons and curves that reach millions of units away, beyond
    // the host's 32-bit range, keep their slopes on the page.
    {&kGeometry, "beyond_host_range", 0.01, kDefaults, ""},
    // Viewports whose overflow inherits their parent's, visible or hidden.
    {&kGeometry, "overflow_inherit", 0.01, kDefaults, ""},
    // Transform lists whose numbers run together (gradientTransform and
    // patternTransform too), and lists that do not read, ignored whole.
    {&kGeometry, "transform_numbers", 0.01, kDefaults, ""},
    {&kGeometry, "transform_invalid", 0.01, kDefaults, ""},
    // Numbers too small for their type, runs of zeros with an exponent or
    // without, in lengths, transforms, path data, points, opacities, stop
    // offsets, view boxes and style values: each is 0.
    {&kGeometry, "numbers_too_small", 0.01, kDefaults, ""},

    {&kPaint, "visibility", 0.01, kDefaults, ""},
    {&kPaint, "opacity", 0.01, kDefaults, ""},
    {&kPaint, "root_opacity", 0.01, kDefaults, ""},
    {&kPaint, "fill_stroke_opacity", 0.01, kDefaults, ""},
    {&kPaint, "use_inherits", 0.01, kDefaults, ""},
    {&kPaint, "dashes", 0.01, kDefaults, ""},
    // Dash patterns the outline record cannot hold from their offset.
    {&kPaint, "dashes_room", 0.01, kDefaults, ""},
    // Odd dash lists, repeated as SVG repeats them before they are rounded
    // to whole line widths: their period stays (4.1% when a lone entry
    // went for each).
    {&kPaint, "dashes_odd", 0.01, kExact, ""},
    // Dashes too fine for the record whose region is too long to trace go
    // as their lines at the share the dashes cover, as renderers draw them
    // (dashes a line width long drew another pattern).
    {&kPaint, "dashes_too_fine", 0.01, kExact, ""},
    {&kPaint, "fill_rule", 0.01, kDefaults, ""},
    {&kPaint, "stop_opacity", 0.01, kDefaults, ""},
    {&kPaint, "paint_fallback", 0.01, kDefaults, ""},
    // Fallback colours of references to nothing, named by keywords beyond
    // CSS 2's first sixteen.
    {&kPaint, "paint_fallback_names", 0.01, kDefaults, ""},
    {&kPaint, "gradient_no_extent", 0.01, kDefaults, "", "gradient_no_extent_spelled_out"},
    // Paints that are no paint (mixed rgb() channels, two colours, a colour
    // and a word) leave the inherited paint in force.
    {&kPaint, "paint_invalid", 0.01, kDefaults, ""},
    {&kPaint, "text_paint", 0.03, kDefaults,
     "the host lays the characters out with its own fonts, a gradient spans the text's estimated box, and "
     "the pattern's copies, drawn in its phase in the text's own tiles, meet in faint lines"},
    {&kPaint, "fill_rule_star", 0.01, kDefaults, ""},
    {&kPaint, "fill_rule_crossing", 0.03, kDefaults,
     "the gradient's rings, clipped to the crossing pentagram, lose the smoothing of its edges"},
    // Radial gradients wider than half the shape's box on strokes: rings,
    // as on a fill (15% when the host's circle was held to the stroke's
    // region).
    {&kPaint, "radial_strokes_wide", 0.01, kExact, ""},
    // References to ids that differ in case only.
    {&kPaint, "reference_id_case", 0.01, kDefaults, ""},
    {&kPaint, "gradient_strokes", 0.02, kDefaults,
     "strokes painted with gradients and a pattern arrive as the regions they cover; the pattern's narrow "
     "bars "
     "differ at their edges as a pattern fill's do (left out, the strokes differ by 34%)"},

    {&kPictures, "image_transforms", 0.01, kExact, ""},
    {&kPictures, "image_slice_transforms", 0.01, kExact, ""},
    {&kPictures, "clip_box_groups", 0.01, kExact, ""},
    {&kPictures, "stroke_empty_box", 0.01, kExact, ""},
    {&kPictures, "dashes_fine", 0.01, kExact, ""},
    {&kPictures, "pattern_phase", 0.01, kExact, ""},
    {&kPictures, "mask_ramps", 0.01, kExact, ""},
    {&kPictures, "mask_ramp_boxes", 0.01, kExact, ""},
    // No light lines where the tiles meet (1.1% when the content was drawn
    // in copies cut at the phase).
    {&kPictures, "pattern_seams", 0.001, kExact, ""},
    {&kPictures, "pattern_seams_text", 0.03, kExact,
     "A text's box is the host's: the content is drawn in its phase, and the copies' edges still show; "
     "the host lays the characters out with its own fonts"},
    {&kPictures, "radial_far_focus", 0.01, kExact, "", "radial_far_focus_spelled_out"},
    {&kPictures, "no_size_origin", 0.01, kExact, "", "no_size_origin_spelled_out"},

    {&kMarkup, "entity_shapes", 0.01, kDefaults, ""},
    {&kMarkup, "entity_mixed", 0.01, kDefaults, ""},
    {&kMarkup, "ns_prefixed", 0.01, kDefaults, ""},
    {&kMarkup, "ns_text", 0.01, kDefaults, ""},
    {&kMarkup, "use_other", 0.01, kDefaults, ""},
    {&kMarkup, "link_prefix", 0.01, kDefaults, ""},
    {&kMarkup, "attribute_defaults", 0.01, kDefaults, ""},
    // rsvg-convert reads no document that is not well-formed.
    {&kMarkup, "comment_hyphens", 0.01, kDefaults, "", "comment_hyphens_spelled_out"},
    // rsvg-convert reads no parameter entity of the internal subset.
    {&kMarkup, "parameter_entities", 0.01, kDefaults, "", "parameter_entities_spelled_out"},

    {&kText, "utf8_characters", 0.01, kDefaults, ""},
    {&kText, "windows_1252", 0.01, kDefaults, ""},
    {&kText, "iso_8859_2", 0.01, kDefaults, ""},
    {&kText, "windows_1251", 0.01, kDefaults, ""},
    {&kText, "utf_16", 0.01, kDefaults, ""},
    {&kText, "xml_space", 0.01, kDefaults, ""},
    {&kText, "anchors", 0.01, kDefaults, ""},
    {&kText, "styled_spans", 0.01, kDefaults, ""},
    {&kText, "fonts", 0.01, kDefaults, ""},
    {&kText, "data_uri_images", 0.01, kDefaults, ""},
    {&kText, "font_sizes", 0.01, kDefaults, ""},
    // A family no face carries, drawn in the face fontconfig lists in its
    // place with the same metrics, bound strongly (as Liberation Sans for
    // Arial) or weakly (as for Helvetica), named alone and after a missing
    // family; a generic family after a weak one goes first.
    {&kText, "metric_aliases", 0.01, kDefaults, ""},
    {&kText, "per_character_spelled_out", 0.01, kDefaults, ""},
    {&kText, "text_path_spelled_out", 0.01, kDefaults, ""},
    {&kText, "text_path_font_relative_spelled_out", 0.01, kDefaults, ""},
    {&kText, "text_length_spelled_out", 0.01, kDefaults, ""},
    {&kText, "spacing_and_shifts", 0.01, kDefaults, ""},
    {&kText, "font_weights", 0.01, kDefaults, ""},
    {&kText, "display_none_spans", 0.01, kDefaults, ""},
    {&kText, "cdata_sections", 0.01, kDefaults, ""},
    {&kText, "instructions_in_text", 0.01, kDefaults, ""},
    {&kText, "font_relative_positions", 0.01, kDefaults, ""},
    {&kText, "blanks_between_spans", 0.01, kDefaults, ""},
    {&kText, "shaped_runs", 0.01, kDefaults, ""},
    {&kText, "right_to_left_runs", 0.01, kDefaults, ""},
    {&kText, "clip_by_text", 0.01, kDefaults, ""},
    // Clip paths and masks of spans, which apply to the text only, and a
    // font attribute, which sets nothing.
    {&kText, "span_clip_mask", 0.01, kDefaults, ""},
    {&kText, "font_attribute", 0.01, kDefaults, ""},
    // Characters turned, shifted and spaced one by one (by a hair, which
    // rsvg-convert draws as the text unmoved) keep the kerning of their
    // run; lines of Latin and Arabic, and of characters their family
    // lacks, are anchored by the width they are drawn with.
    {&kText, "kerned_glyphs", 0.01, kDefaults, ""},
    // Letters kerned with the letter after their marks, turned by a hair
    // in even, skewed and unevenly scaled frames, keep their marks on them.
    {&kText, "kerned_marks", 0.01, kDefaults, ""},
    {&kText, "measured_lines", 0.01, kDefaults, ""},
    // Lines laid out down the page (writing-mode tb), their characters
    // turned a quarter with the line and centred on it.
    {&kText, "vertical_lines", 0.01, kDefaults, ""},
    // Hard edges of gradients in the box units of texts, where the host
    // lays them on the box the import gave the text.
    {&kText, "gradient_box", 0.01, kExact, ""},
    {&kText, "per_character", 0.01, kDefaults, "", "per_character_spelled_out"},
    // Each absolute position of a list starts a chunk, laid out and
    // anchored on its own: a kerned pair a position parts is not kerned
    // (4.5% when the run's kerning reached across). rsvg-convert starts a
    // chunk that has a y alone where the one before ends once anchored:
    // the lists of y here are anchored at their start, the reader's tests
    // hold the others.
    {&kText, "chunk_lists", 0.01, kDefaults, "", "chunk_lists_spelled_out"},
    {&kText, "text_path", 0.01, kDefaults, "", "text_path_spelled_out"},
    {&kText, "text_path_font_relative", 0.01, kDefaults, "", "text_path_font_relative_spelled_out"},
    {&kText, "text_length", 0.01, kDefaults, "", "text_length_spelled_out"},
    {&kText, "spacing_across_spans", 0.01, kDefaults, "", "spacing_across_spans_spelled_out"},
    {&kText, "vertical_anchors", 0.01, kDefaults, "", "vertical_anchors_spelled_out"},
    // Letters with their marks turned in skewed and unevenly scaled frames:
    // as large as the frame makes their turned em, marks on their letters.
    {&kText, "turned_marks", 0.01, kDefaults, "", "turned_marks_spelled_out"},
};

std::string RowName(const FixtureRow& row) {
    std::string name = std::string(row.folder->label) + "_" + row.name;
    return row.against != nullptr ? name + "_against_" + row.against : name;
}

class ImportFixture : public ::testing::TestWithParam<FixtureRow> {
  protected:
    void SetUp() override {
        if (!HaveRenderer()) GTEST_SKIP() << "rsvg-convert is not installed";
    }
    media_test::TempFolder folder_;
};

TEST_P(ImportFixture, RendersLikeItsDocument) {
    const FixtureRow& row = GetParam();
    const Folder& folder = *row.folder;
    // A tolerance above 1 %, or a looser threshold, says why.
    if (row.tolerance > 0.01 || row.threshold > kThreshold) {
        EXPECT_STRNE(row.note, "") << "a looser comparison without a note";
    }
    folder.prepare(folder_);
    RoundTrip trip;
    ASSERT_TRUE(RoundTripFixture(folder_, folder.name, row.name, folder.pixels, &trip, row.exportFlags,
                                 row.against == nullptr));
    Image reference = trip.original;
    if (row.against != nullptr) {
        std::filesystem::copy_file(
            std::string(SVGFILTER_TEST_DATA) + "/import_fixtures/" + folder.name + "/" + row.against + ".svg",
            folder_ / "spelled.svg");
        reference = Render(folder_, "spelled.svg", folder.pixels);
    }
    EXPECT_GT(Inked(reference), folder.inked);
    // An import that drew nothing must not pass: the reference lies further
    // from an empty page than the tolerance allows.
    Image empty = reference;
    std::fill(empty.rgba.begin(), empty.rgba.end(), 0);
    EXPECT_GT(Differing(reference, empty, row.threshold), row.tolerance) << "an empty drawing would pass";
    EXPECT_LE(Differing(reference, trip.imported, row.threshold), row.tolerance) << row.note << "\n"
                                                                                 << trip.output;
}

INSTANTIATE_TEST_SUITE_P(Documents, ImportFixture, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return RowName(info.param); });

// What the import leaves out or cannot tell the host; each still gives a
// drawing (the README's limits say what it loses).
class LimitImport : public ::testing::TestWithParam<const char*> {
  protected:
    media_test::TempFolder folder_;
};

TEST_P(LimitImport, ImportsCleanly) {
    const std::string name = GetParam();
    std::filesystem::copy_file(std::string(SVGFILTER_TEST_DATA) + "/import_fixtures/" + name + ".svg",
                               folder_ / (name + ".svg"));
    kFeatures.prepare(folder_);
    std::string errors;
    ASSERT_EQ(Tool(folder_, "import " + name + ".svg " + name + ".json", &errors), 0) << errors;
    ASSERT_EQ(Tool(folder_, "export " + name + ".json " + name + ".out.svg", &errors), 0) << errors;
}

const char* const kLimitDocuments[] = {"filter", "text_anchor", "nested_svg", "image_ratio"};

INSTANTIATE_TEST_SUITE_P(Limits, LimitImport, ::testing::ValuesIn(kLimitDocuments),
                         [](const auto& info) { return std::string(info.param); });

// A fixture document without a row never runs: each one is a row's document
// or its spelled-out comparison, a limit's document or the parts library,
// and each of those is there.
TEST(ImportFixtureTable, EveryDocumentHasARow) {
    const std::filesystem::path root = std::string(SVGFILTER_TEST_DATA) + "/import_fixtures";
    const auto document = [](const char* folder, const char* name) {
        return (*folder != '\0' ? std::string(folder) + "/" : std::string()) + name + ".svg";
    };
    std::set<std::string> named = {kPartsLibrary};
    for (const FixtureRow& row : kRows) {
        named.insert(document(row.folder->name, row.name));
        if (row.against != nullptr) named.insert(document(row.folder->name, row.against));
    }
    for (const char* name : kLimitDocuments) named.insert(document("", name));

    std::set<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().extension() == ".svg")
            found.insert(entry.path().lexically_relative(root).generic_string());
    }
    for (const std::string& name : found)
        EXPECT_TRUE(named.count(name) != 0)
            << "import_fixtures/" << name << " has no row (kRows, kLimitDocuments)";
    for (const std::string& name : named)
        EXPECT_TRUE(found.count(name) != 0)
            << "a row names import_fixtures/" << name << ", which is not there";
}

}  // namespace
