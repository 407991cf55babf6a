/*
 * Turns locale settings into language tags and tests systemLanguage values against them.
 * UserLanguages hands the first non-empty variable to LanguagesOfLocale. That splits
 * colon-separated names, cuts codeset and modifier, swaps underscores for dashes and adds each
 * tag, then its primary language, skipping repeats whatever their case. LanguageMatches splits a
 * comma list and trims each tag.
 */
#include "user_languages.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "svgimport/values.h"

namespace SVG::detail {
namespace {

bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

void AddOnce(std::vector<std::string>& languages, std::string tag) {
    if (tag.empty()) return;
    for (const std::string& known : languages)
        if (SameLetters(known, tag)) return;
    languages.push_back(std::move(tag));
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::vector<std::string> LanguagesOfLocale(std::string_view names) {
    std::vector<std::string> languages;
    size_t start = 0;
    // The <= also visits the piece after the last colon and an empty input. start passes size only
    // after that piece.
    while (start <= names.size()) {
        size_t end = names.find(':', start);
        if (end == std::string_view::npos) end = names.size();
        std::string_view name = names.substr(start, end - start);
        start = end + 1;
        // language[_territory][.codeset][@modifier]
        name = name.substr(0, std::min(name.find('.'), name.find('@')));
        if (name.empty() || name == "C" || name == "POSIX") continue;
        std::string tag(name);
        std::replace(tag.begin(), tag.end(), '_', '-');
        // The dash is found before the add, so the primary language follows the full tag: en-GB,
        // then en.
        const size_t dash = tag.find('-');
        AddOnce(languages, tag);
        if (dash != std::string::npos) AddOnce(languages, tag.substr(0, dash));
    }
    return languages;
}

std::vector<std::string> UserLanguages() {
    // GNU's LANGUAGE list comes first, as gettext and the toolkits read it.
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A set variable that gives no tags, such as "C", still ends the search with an empty
        // list.
        if (value != nullptr && *value != '\0') return LanguagesOfLocale(value);
    }
    return {};
}

bool LanguageMatches(std::string_view tags, const std::vector<std::string>& preferred) {
    size_t start = 0;
    while (start <= tags.size()) {
        size_t end = tags.find(',', start);
        if (end == std::string_view::npos) end = tags.size();
        const std::string_view tag = Trimmed(tags.substr(start, end - start));
        start = end + 1;
        for (const std::string& language : preferred) {
            // A preferred language must equal the tag or end at a dash in it: "en" matches "en-US"
            // but not "eng".
            if (tag.size() < language.size() || !SameLetters(tag.substr(0, language.size()), language)) continue;
            if (tag.size() == language.size() || tag[language.size()] == '-') return true;
        }
    }
    return false;
}

}  // namespace SVG::detail
