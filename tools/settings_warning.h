// The settings the module reads during an export (such as `Shorthand`) come
// from a file; one the user named that cannot be read, or whose lines do
// not all read, is told, so that an export made with the defaults does not
// pass for one made with the settings.
#ifndef TOOLS_SETTINGS_WARNING_H
#define TOOLS_SETTINGS_WARNING_H

#include <optional>
#include <string>

namespace tools {

// "FILE: the settings were not read: CAUSE" or "FILE:LINE: the settings were
// not all read: WHAT" (without the tool's name); nothing when they read whole,
// or when no file was named and none stands at the default path.
std::optional<std::string> SettingsWarning();

}  // namespace tools

#endif  // TOOLS_SETTINGS_WARNING_H
