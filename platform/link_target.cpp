// Links classified by their scheme, and file: URLs turned into paths.
#include "platform/link_target.h"

#include <cctype>

namespace platform {

namespace {

bool IsSchemeCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// A file: URL's part after "file:": "//" and an authority of no host or
// "localhost" before an absolute path, or the absolute path alone; the
// path ends at a query or fragment, and its escapes are undone.
LinkTarget FileURL(std::string_view rest) {
    if (rest.starts_with("//")) {
        const std::size_t slash = rest.find('/', 2);
        const std::string_view authority =
            rest.substr(2, slash == std::string_view::npos ? std::string_view::npos : slash - 2);
        if (!authority.empty() && !SameIgnoringCase(authority, "localhost")) return {LinkKind::kRemote, {}};
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (!rest.starts_with('/')) return {LinkKind::kNoFile, {}};
    std::string path;
    path.reserve(rest.size());
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const int high = rest[i] == '%' && i + 2 < rest.size() ? HexValue(rest[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(rest[i + 2]) : -1;
        if (low < 0) {
            path += rest[i];
            continue;
        }
        path += static_cast<char>(high * 16 + low);
        i += 2;
    }
    // A file's name ends at a NUL, written or escaped: the path would name
    // another file.
    if (path.find('\0') != std::string::npos) return {LinkKind::kNoFile, {}};
    return {LinkKind::kLocalFile, std::move(path)};
}

// Whether a path's escapes, or its own bytes, hold a NUL.
bool HoldsNul(std::string_view path) {
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '\0') return true;
        if (path[i] == '%' && i + 2 < path.size() && path[i + 1] == '0' && path[i + 2] == '0') return true;
    }
    return false;
}

}  // namespace

std::string_view TrimLink(std::string_view link) {
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!link.empty() && blank(link.front())) link.remove_prefix(1);
    while (!link.empty() && blank(link.back())) link.remove_suffix(1);
    return link;
}

LinkTarget ClassifyLink(std::string_view link) {
    link = TrimLink(link);
    if (link.starts_with("//")) return FileURL(link);
    const std::size_t colon = link.find(':');
    bool scheme = colon != std::string_view::npos && colon >= 2 && std::isalpha(static_cast<unsigned char>(link[0])) != 0;
    for (std::size_t i = 0; scheme && i < colon; ++i) scheme = IsSchemeCharacter(link[i]);
    if (!scheme) {
        if (HoldsNul(link.substr(0, link.find_first_of("?#")))) return {LinkKind::kNoFile, {}};
        return {};
    }
    if (SameIgnoringCase(link.substr(0, colon), "file")) return FileURL(link.substr(colon + 1));
    if (SameIgnoringCase(link.substr(0, colon), "data")) return {LinkKind::kData, {}};
    return {LinkKind::kRemote, {}};
}

std::string LinkedLocalPath(std::string_view link) {
    LinkTarget target = ClassifyLink(link);
    if (target.kind == LinkKind::kPath) return std::string(TrimLink(link));
    return std::move(target.path);  // empty unless a local file
}

const char* UnreadLinkCause(LinkKind kind) {
    switch (kind) {
        case LinkKind::kRemote:
            return kRemoteLinkCause;
        case LinkKind::kData:
            return kDataLinkCause;
        case LinkKind::kNoFile:
            return kNoFileLinkCause;
        default:
            return nullptr;
    }
}

std::string ShownLink(std::string_view link) {
    constexpr std::size_t kMostShown = 64;
    if (link.size() <= kMostShown) return std::string(link);
    // Cut before a character, not inside one: the message stays UTF-8.
    std::size_t cut = kMostShown;
    while (cut > 0 && (static_cast<unsigned char>(link[cut]) & 0xC0) == 0x80) --cut;
    return std::string(link.substr(0, cut)) + "...";
}

}  // namespace platform
