// systemLanguage against the languages of the user's locale.
#include "user_languages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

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

// Sets the locale variables for one test and gives each its value again
// (or unsets it) afterwards.
class LocaleVariables {
  public:
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

    LocaleVariables() {
        for (size_t i = 0; i < std::size(kNames); ++i)
            if (const char* value = std::getenv(kNames[i])) saved_[i] = value;
    }
    ~LocaleVariables() {
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (saved_[i]) {
                ::setenv(kNames[i], saved_[i]->c_str(), 1);
            } else {
                ::unsetenv(kNames[i]);
            }
        }
    }
    // Each variable set to its value, or unset for null.
    void Set(const char* const (&values)[4]) {
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (values[i] != nullptr) {
                ::setenv(kNames[i], values[i], 1);
            } else {
                ::unsetenv(kNames[i]);
            }
        }
    }

  private:
    std::optional<std::string> saved_[std::size(kNames)];
};

// The environment's order: the LANGUAGE list, then LC_ALL, LC_MESSAGES and
// LANG; the first one set and not empty counts, and the C locale prefers
// no language.
TEST(UserLanguages, FromTheEnvironmentInItsOrder) {
    const struct {
        const char* values[4];  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG; null unset
        Languages languages;
    } cases[] = {
        {{nullptr, nullptr, nullptr, nullptr}, {}},
        {{nullptr, nullptr, nullptr, "C.UTF-8"}, {}},
        {{nullptr, nullptr, nullptr, "de_DE.UTF-8"}, {"de-DE", "de"}},
        {{nullptr, nullptr, "pt_BR.UTF-8", "de_DE.UTF-8"}, {"pt-BR", "pt"}},
        {{nullptr, "fr_CA.UTF-8", "pt_BR.UTF-8", "de_DE.UTF-8"}, {"fr-CA", "fr"}},
        {{nullptr, "fr_CA.UTF-8", nullptr, "de_DE.UTF-8"}, {"fr-CA", "fr"}},
        {{"sv:en", "fr_CA.UTF-8", "pt_BR.UTF-8", "de_DE.UTF-8"}, {"sv", "en"}},
        {{"sv", nullptr, nullptr, nullptr}, {"sv"}},
        // An empty variable counts as unset.
        {{"", "", "pt_BR.UTF-8", "de_DE.UTF-8"}, {"pt-BR", "pt"}},
        {{"", "", "", "de_DE.UTF-8"}, {"de-DE", "de"}},
        // The first one set decides, though it names the C locale.
        {{nullptr, "C", "pt_BR.UTF-8", "de_DE.UTF-8"}, {}},
        {{nullptr, nullptr, "POSIX", "de_DE.UTF-8"}, {}},
    };
    LocaleVariables variables;
    for (const auto& c : cases) {
        variables.Set(c.values);
        SCOPED_TRACE(std::string("LANGUAGE=") + (c.values[0] ? c.values[0] : "(unset)") +
                     " LC_ALL=" + (c.values[1] ? c.values[1] : "(unset)") +
                     " LC_MESSAGES=" + (c.values[2] ? c.values[2] : "(unset)") +
                     " LANG=" + (c.values[3] ? c.values[3] : "(unset)"));
        EXPECT_EQ(UserLanguages(), c.languages);
    }
}

}  // namespace
}  // namespace SVG::detail
