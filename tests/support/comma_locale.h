// A locale whose decimal point is a comma, for the tests that numbers keep
// the "C" form whatever locale the program runs in. An installed German
// locale serves; on a machine that has none (a fresh one has none) the
// locale is compiled for the test (compiled_locale.h).
#ifndef SVGFILTER_TESTS_COMMA_LOCALE_H
#define SVGFILTER_TESTS_COMMA_LOCALE_H

#include <locale.h>

#include <cstdio>
#include <memory>
#include <string>

#include "compiled_locale.h"

namespace testsupport {

class CommaLocale {
  public:
    CommaLocale() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "de_DE.ISO-8859-1"}) {
            locale_ = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr));
            if (locale_ != nullptr) return;
        }
        compiled_ = std::make_unique<CompiledLocale>("de_DE", "ISO-8859-1", "de_DE");
        locale_ = compiled_->LoadWith(
            [](const char* name) { return newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr)); });
    }
    ~CommaLocale() {
        if (locale_ != nullptr) freelocale(locale_);
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // Null when neither an installed locale nor localedef could give one.
    locale_t Get() const { return locale_; }

    // How the locale itself writes 1.5 ("1,5" when it is what it claims).
    std::string OneAndAHalf() const {
        if (locale_ == nullptr) return {};
        const locale_t previous = uselocale(locale_);
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 1.5);
        uselocale(previous);
        return text;
    }

  private:
    locale_t locale_ = nullptr;
    std::unique_ptr<CompiledLocale> compiled_;
};

// Why a test that needs the locale cannot run, for its failure message.
inline const char* kNoCommaLocale =
    "no locale with a decimal comma, and localedef could not make one "
    "(scripts/install-deps.sh installs the locales package it needs)";

}  // namespace testsupport

#endif  // SVGFILTER_TESTS_COMMA_LOCALE_H
