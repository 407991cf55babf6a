/*
 * Turns a list of transform nodes into SVG transform text. Each factory function sets a node's
 * kind and stores either up to six doubles in values or a whole angle. Text prints one node
 * according to its kind. TransformText joins the nodes with spaces, and TransformAttribute wraps
 * that text in transform="..." or gives nothing for an empty list.
 */
#include "svg_transform.h"

#include <cmath>

#include "c_format.h"

namespace svgf {
namespace {

// Whole values exactly ("%G" cuts a coordinate past 999999 to six digits),
// others as "%G".
std::string NumberText(double v) {
    // 1234567 prints as "1234567" where "%G" gives "1.23457E+06"; 0.5 goes to "%G". The zero test
    // turns -0.0 into 0 so that "-0" is never printed.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return FormatC("%.0f", v == 0 ? 0.0 : v);
    return FormatC("%G", v);
}

}  // namespace

SVGXformNode SVGXformNode::Matrix(double a, double b, double c, double d, double e, double f) {
    SVGXformNode node;
    node.kind = kMatrix;
    node.values[0] = a;
    node.values[1] = b;
    node.values[2] = c;
    node.values[3] = d;
    node.values[4] = e;
    node.values[5] = f;
    return node;
}

SVGXformNode SVGXformNode::Translate(double x, double y) {
    SVGXformNode node;
    node.kind = kTranslate;
    node.values[0] = x;
    node.values[1] = y;
    return node;
}

SVGXformNode SVGXformNode::Scale(double x, double y) {
    // Scale borrows Translate to fill values[0] and values[1], then changes the kind.
    SVGXformNode node = Translate(x, y);
    node.kind = kScale;
    return node;
}

SVGXformNode SVGXformNode::Rotate(int32_t angle) {
    SVGXformNode node;
    node.kind = kRotate;
    node.angle = angle;
    return node;
}

SVGXformNode SVGXformNode::SkewX(int32_t angle) {
    // The skews store their angle the way Rotate does, in angle rather than values.
    SVGXformNode node = Rotate(angle);
    node.kind = kSkewX;
    return node;
}

SVGXformNode SVGXformNode::SkewY(int32_t angle) {
    SVGXformNode node = Rotate(angle);
    node.kind = kSkewY;
    return node;
}

SVGXformNode SVGXformNode::RotateAbout(double degrees, int32_t cx, int32_t cy) {
    SVGXformNode node;
    node.kind = kRotateAbout;
    node.values[0] = degrees;
    // The centre is kept as a double here but printed as a whole number.
    node.values[1] = cx;
    node.values[2] = cy;
    return node;
}

std::string SVGXformNode::Text() const {
    const double* v = values;
    // angle is in millionths of a degree: 90000000 gives "rotate(90)".
    const double degrees = angle * 1e-6;
    switch (kind) {
        case kMatrix:
            // "%G" keeps six significant digits of each matrix entry.
            return FormatC("matrix(%G %G %G %G %G %G)", v[0], v[1], v[2], v[3], v[4], v[5]);
        case kTranslate:
            return "translate(" + NumberText(v[0]) + " " + NumberText(v[1]) + ")";
        case kScale:
            return FormatC("scale(%G %G)", v[0], v[1]);
        case kRotate:
            return FormatC("rotate(%G)", degrees);
        case kSkewX:
            return FormatC("skewX(%G)", degrees);
        case kSkewY:
            return FormatC("skewY(%G)", degrees);
        case kRotateAbout:
            // The centre is whole: "%G" would cut large coordinates to six digits.
            return FormatC("rotate(%G %d %d)", v[0], static_cast<int>(v[1]), static_cast<int>(v[2]));
        default:
            // An unknown kind gives empty text, yet TransformText still puts a space before it.
            return {};
    }
}

std::string TransformText(const SVGXformList& list) {
    std::string text;
    for (size_t i = 0; i < list.size(); ++i) {
        // Translate(10, 20) then Rotate(45000000) gives "translate(10 20) rotate(45)".
        if (i != 0) text += ' ';
        text += list[i].Text();
    }
    return text;
}

std::string TransformAttribute(const SVGXformList& list) {
    // An empty list gives an empty string, so the element gets no transform attribute.
    if (list.empty()) return {};
    return "transform=\"" + TransformText(list) + "\"";
}

}  // namespace svgf
