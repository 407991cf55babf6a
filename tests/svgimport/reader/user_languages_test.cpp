// systemLanguage against the languages of the user's locale.
#include "user_languages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace SVG::detail {
namespace {

using Languages = std::vector<std::string>;

TEST(UserLanguages, OfLocaleNames) {
    EXPECT_EQ(LanguagesOfLocale("en_GB.UTF-8"), (Languages{"en-GB", "en"}));
    EXPECT_EQ(LanguagesOfLocale("de_AT@euro:fr:de"), (Languages{"de-AT", "de", "fr"}));
    EXPECT_EQ(LanguagesOfLocale("C.UTF-8"), Languages{});
    EXPECT_EQ(LanguagesOfLocale("POSIX"), Languages{});
    EXPECT_EQ(LanguagesOfLocale(""), Languages{});
}

TEST(UserLanguages, SystemLanguageMatchesAPreferredLanguageOrItsPrefix) {
    const struct {
        const char* tags;
        Languages preferred;
        bool matches;
    } cases[] = {
        {"en", {"en-GB", "en"}, true},
        {"fr, en-US", {"en"}, true},
        {"EN-us", {"en-US"}, true},
        {"en", {"en-US"}, false},  // a tag shorter than the preference
        {"english", {"en"}, false},  // a prefix must end at a "-"
        {"fr", {"en-GB", "en"}, false},
        {"en", {}, false},  // the C locale prefers no language
        {"", {"en"}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(LanguageMatches(c.tags, c.preferred), c.matches) << c.tags;
}

// The environment's order: the LANGUAGE list, then LC_ALL, LC_MESSAGES and
// LANG; the first set one counts.
TEST(UserLanguages, FromTheEnvironment) {
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> saved[4];
    for (int i = 0; i < 4; ++i)
        if (const char* v = std::getenv(names[i])) saved[i] = v;
    for (const char* name : names) ::unsetenv(name);
    EXPECT_EQ(UserLanguages(), Languages{});
    ::setenv("LANG", "C.UTF-8", 1);
    EXPECT_EQ(UserLanguages(), Languages{});
    ::setenv("LC_MESSAGES", "pt_BR.UTF-8", 1);
    EXPECT_EQ(UserLanguages(), (Languages{"pt-BR", "pt"}));
    ::setenv("LANGUAGE", "sv:en", 1);
    EXPECT_EQ(UserLanguages(), (Languages{"sv", "en"}));
    for (int i = 0; i < 4; ++i) {
        if (saved[i]) ::setenv(names[i], saved[i]->c_str(), 1);
        else ::unsetenv(names[i]);
    }
}

}  // namespace
}  // namespace SVG::detail
