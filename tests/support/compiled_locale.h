// A locale compiled for a test with localedef into a private folder, for a
// machine that has it not installed (a fresh one has none but C): the
// definitions come from the locales package that the set-up installs. The
// folder goes with the object; a locale loaded from it stays usable.
#ifndef SVGFILTER_TESTS_COMPILED_LOCALE_H
#define SVGFILTER_TESTS_COMPILED_LOCALE_H

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace testsupport {

class CompiledLocale {
  public:
    // Compiles the definitions `source` (as "de_DE") in `charset` (as
    // "ISO-8859-1") under the name `name`.
    CompiledLocale(const char* source, const char* charset, const char* name) : name_(name) {
        char folder[] = "/tmp/svgfilter-localeXXXXXX";
        if (::mkdtemp(folder) == nullptr) return;
        folder_ = folder;
        // localedef answers 1 for warnings about the definitions, yet writes
        // the locale; whether it is usable shows when it is loaded.
        const std::string command = std::string("localedef -i ") + source + " -f " + charset + " " + folder_ +
                                    "/" + name + " >/dev/null 2>&1";
        if (std::system(command.c_str()) == -1) folder_.clear();
    }
    ~CompiledLocale() {
        if (!folder_.empty()) std::system(("rm -rf " + folder_).c_str());
    }
    CompiledLocale(const CompiledLocale&) = delete;
    CompiledLocale& operator=(const CompiledLocale&) = delete;

    // Runs `load` (a newlocale or setlocale of the name) with the private
    // folder on the locale path; its answer, or a default one when nothing
    // was compiled.
    template <class Load>
    auto LoadWith(Load load) const -> decltype(load(static_cast<const char*>(nullptr))) {
        if (folder_.empty()) return {};
        ::setenv("LOCPATH", folder_.c_str(), 1);
#if defined(__SANITIZE_ADDRESS__)
        // The C library keeps (and never frees) its parse of LOCPATH.
        __lsan_disable();
#endif
        auto loaded = load(name_.c_str());
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
        ::unsetenv("LOCPATH");
        return loaded;
    }

  private:
    std::string name_;
    std::string folder_;
};

}  // namespace testsupport

#endif  // SVGFILTER_TESTS_COMPILED_LOCALE_H
