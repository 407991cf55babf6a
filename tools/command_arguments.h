// The one rule every command reads its arguments by: before "--", an
// argument that starts with "-" is a flag; after it, every argument is a
// path.
#ifndef TOOLS_COMMAND_ARGUMENTS_H
#define TOOLS_COMMAND_ARGUMENTS_H

#include <string>

namespace tools {

inline bool IsFlag(const std::string& arg) {
    return !arg.empty() && arg[0] == '-';
}

// "unknown flag ARG", with the way to give a path that starts with "-".
inline std::string UnknownFlag(const std::string& arg) {
    return "unknown flag " + arg + "; a path that starts with \"-\" follows \"--\"";
}

}  // namespace tools

#endif  // TOOLS_COMMAND_ARGUMENTS_H
