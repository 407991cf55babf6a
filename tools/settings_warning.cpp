// The settings file checked as the module will read it.
#include "settings_warning.h"

#include <cstdlib>

#include "platform/ini_settings_store.h"
#include "platform/settings_store.h"

namespace tools {

std::optional<std::string> SettingsWarning() {
    const std::string path = platform::DefaultSettingsPath();
    if (path.empty()) return std::nullopt;
    const platform::SettingsFileCheck check = platform::CheckSettingsFile(path);
    // The file at the default path is there only when the user made it.
    const char* named = std::getenv(platform::kSettingsPathVariable);
    if ((named == nullptr || *named == '\0') && check.missing) return std::nullopt;
    if (!check.problem.empty()) return path + ": the settings were not read: " + check.problem;
    if (check.faults == 0) return std::nullopt;
    std::string warning = path + ":" + std::to_string(check.firstFault) + ": the settings were " +
                          (check.values == 0 ? "not read: " : "not all read: ") + check.firstCause;
    if (check.faults > 1) warning += " (" + std::to_string(check.faults) + " lines that do not read)";
    return warning;
}

}  // namespace tools
