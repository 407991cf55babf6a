// The languages a user prefers, as the process's locale settings give
// them, and SVG's systemLanguage test against them.
#ifndef SVGIMPORT_USER_LANGUAGES_H
#define SVGIMPORT_USER_LANGUAGES_H

#include <string>
#include <string_view>
#include <vector>

namespace SVG::detail {

// The languages of the LANGUAGE list, else of the first set of LC_ALL,
// LC_MESSAGES and LANG, as language tags, each followed by its primary
// language (en_GB.UTF-8 gives en-GB and en); none in the C or POSIX locale.
std::vector<std::string> UserLanguages();

// The language tags of one locale name or LANGUAGE list ("de_AT:en").
std::vector<std::string> LanguagesOfLocale(std::string_view names);

// systemLanguage's test (SVG 1.1 5.8.5): a language the user prefers
// equals one of the comma-separated tags, or is its prefix followed by
// "-". Case counts not.
bool LanguageMatches(std::string_view tags, const std::vector<std::string>& preferred);

}  // namespace SVG::detail

#endif
