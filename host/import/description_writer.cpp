// The description's text as it is made: structures' members one a line,
// neighbours under one link in one link object, and the document around the
// layer. Each member is written once, where it stands.
#include <algorithm>
#include <cstdint>

#include "description.h"
#include "json_text.h"

namespace host::import {
namespace {

std::string Indent(int level) {
    return std::string(6 + 2 * static_cast<size_t>(level < 0 ? 0 : level), ' ');
}

}  // namespace

void BeginMember(MemberList& list, const std::string& link, TextSink& out) {
    if (!list.link.empty() && list.link == link) {
        out.Append(", ");
        return;
    }
    if (!list.link.empty()) {
        out.Append("]}");
        list.link.clear();
    }
    if (list.members > 0) {
        out.Append(list.lines ? ",\n" : ", ");
    } else if (list.keyed) {
        out.Append(list.lines ? ", \"objects\": [\n" : ", \"objects\": [");
    }
    if (list.lines) out.Append(Indent(list.level));
    if (!link.empty()) {
        out.Append("{\"kind\": \"link\", \"url\": " + JsonString(Latin1ToUtf8(link)) + ", \"objects\": [");
        list.link = link;
    }
    ++list.members;
}

std::string MembersEnd(const MemberList& list) {
    std::string out = list.link.empty() ? "" : "]}";
    if (list.keyed) {
        if (list.members > 0) out += list.lines ? "\n" + Indent(list.level - 1) + "]" : "]";
        if (list.closes) out += '}';
    }
    return out;
}

std::string DocumentHead(const svgf::HostRect& page) {
    // Held to what the description's reader takes: a page of some size,
    // its corner and sides within the host's coordinates.
    const int64_t left = ClampHost(page.left), bottom = ClampHost(page.bottom);
    const auto side = [](int64_t size, int64_t from) {
        return std::clamp<int64_t>(ClampHost(size), 1, std::max<int64_t>(1, int64_t{INT32_MAX} - from));
    };
    const int64_t width = side(int64_t{page.right} - page.left, left);
    const int64_t height = side(int64_t{page.top} - page.bottom, bottom);
    return "{\n"
           "  \"format\": \"svgfilter-drawing\",\n"
           "  \"version\": 1,\n"
           "  \"unit\": \"host\",\n"
           "  \"page\": {\"x\": " +
           std::to_string(left) + ", \"y\": " + std::to_string(bottom) + ", \"width\": " +
           std::to_string(width) + ", \"height\": " + std::to_string(height) +
           "},\n"
           "  \"layers\": [\n"
           "    {\"name\": \"Imported\", \"objects\": [\n";
}

std::string DocumentTail(const MemberList& layer) {
    return MembersEnd(layer) + (layer.members > 0 ? "\n" : "") + "    ]}\n  ]\n}\n";
}

}  // namespace host::import
