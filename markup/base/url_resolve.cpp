// Splitting and joining URL paths, and resolving relative URLs.
#include "markup/url.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace markup {

namespace {

std::string_view View(const String& text) {
    return std::string_view(text.Text() != nullptr ? text.Text() : "", text.Length());
}

// Calls visit(segment) for each segment of the path in order, its trailing
// separator kept. A trailing "." or ".." is a step like any other, so it
// gets its separator too.
template <class Visit>
void ForEachSegment(std::string_view path, char separator, Visit visit) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != separator) continue;
        visit(path.substr(start, i - start + 1));
        start = i + 1;
    }
    if (start >= path.size()) return;
    const std::string_view tail = path.substr(start);
    if (tail == "." || tail == "..") {
        const std::string step = std::string(tail) + separator;
        visit(std::string_view(step));
    } else {
        visit(tail);
    }
}

}  // namespace

void SplitSegments(const String& path, char separator, Vector<String>& segments) {
    ForEachSegment(View(path), separator, [&segments](std::string_view segment) {
        String text;
        text.Append(segment.data(), static_cast<std::uint32_t>(segment.size()));
        segments.Add(text);
    });
}

bool JoinPath(const String& relative, String& base, char separator) {
    // The joined path is built as text, with a stack of where each kept
    // segment starts for ".." to cut back to: a segment costs its bytes and
    // a number, where a list of its own String cost dozens of bytes.
    std::string joined;
    joined.reserve(std::size_t{base.Length()} + relative.Length() + 2);
    std::vector<std::size_t> starts;
    const auto keep = [&](std::string_view segment) {
        starts.push_back(joined.size());
        joined.append(segment);
    };
    ForEachSegment(View(base), separator, keep);
    const std::string up = std::string("..") + separator;
    const std::string here = std::string(".") + separator;
    bool pastTheBase = false;
    ForEachSegment(View(relative), separator, [&](std::string_view step) {
        if (pastTheBase) return;
        if (step == up) {
            pastTheBase = starts.empty();
            if (pastTheBase) return;
            joined.resize(starts.back());
            starts.pop_back();
        } else if (step != here && !(step.size() == 1 && step[0] == separator)) {
            keep(step);
        }
    });
    base.Empty();
    if (pastTheBase) return false;
    ReserveRoom(base, joined.size());
    base.Append(joined.data(), static_cast<std::uint32_t>(joined.size()));
    return true;
}

bool ResolveRelative(const String& relative, String& baseText) {
    std::uint32_t cut = relative.Length();
    for (std::uint32_t i = 0; i < relative.Length(); ++i) {
        const char c = *relative.CharPtrAt(i);
        if (c == ';' || c == '#' || c == '?') {
            cut = i;
            break;
        }
    }
    const String rest = relative.Left(cut);
    const String tail = relative.Mid(cut);
    if (!JoinPath(rest, baseText, '/')) return false;
    baseText += tail;
    return true;
}

bool MakeAbsolute(String& url, const URLSpec& base) {
    URLSpec spec;
    if (!spec.Parse(url)) return false;
    if (spec.HasScheme()) return true;
    if (spec.IsRootRelative()) {
        String absolute = URLSpec::SchemeText(base.Kind(), base.SchemeTextRef());
        if (absolute.IsEmpty()) absolute = URLSpec::SchemeText(kSchemeFile, String());
        absolute += "//";
        absolute += base.HostRef();
        absolute += spec.FullText();
        url = absolute;
        return true;
    }
    String resolved = base.FullText();
    const bool ok = ResolveRelative(spec.FullText(), resolved);
    url = resolved;
    return ok;
}

}  // namespace markup
