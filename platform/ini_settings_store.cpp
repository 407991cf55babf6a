// The settings file: sections are keys, "name=value" lines their values.
#include "platform/ini_settings_store.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "platform/files.h"
#include "platform/settings_tree.h"
#include "platform/utf8.h"

namespace platform {
namespace {

std::string_view Trim(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// Far more than any settings file holds; a larger one is not read, as it
// is read afresh on every request.
constexpr uint64_t kMaxSettingsFileBytes = uint64_t{1} << 20;

// Why the file was not read, for a check.
void TellProblem(ReadOpenProblem problem, int error, SettingsFileCheck& check) {
    switch (problem) {
        case ReadOpenProblem::kFolder:
            check.problem = "it is a folder";
            return;
        case ReadOpenProblem::kNotRegular:
            check.problem = "it is not a regular file";
            return;
        case ReadOpenProblem::kWouldWait:
            check.problem = kReadWouldWaitCause;
            return;
        case ReadOpenProblem::kTooLarge:
            check.problem = "it is larger than the " + std::to_string(kMaxSettingsFileBytes >> 20) +
                            " MB a settings file may take";
            return;
        default:
            check.missing = error == ENOENT;
            check.problem = std::strerror(error);
            if (!check.problem.empty())
                check.problem[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(check.problem[0])));
            return;
    }
}

// A file that cannot be read is a tree without keys, and its problem is
// noted in `check`, when given; so is each line that does not read.
SettingsTree LoadTree(const std::string& path, SettingsFileCheck* check = nullptr) {
    SettingsTree tree;
    // Only a regular file, opened without blocking: a FIFO or a device at
    // the settings path would otherwise hold the process or be read without end.
    std::string bytes;
    ReadOpenProblem problem = ReadOpenProblem::kNone;
    if (!ReadRegularFile(path, bytes, &problem, kMaxSettingsFileBytes)) {
        if (check != nullptr) TellProblem(problem, errno, *check);
        return tree;
    }
    // Editors save UTF-8 with a byte-order mark: it is no part of the
    // first line.
    std::istringstream file(std::string(WithoutByteOrderMark(bytes)));
    std::string line;
    std::string key;
    bool inKey = false;
    bool badKey = false;  // under a section name that does not read
    size_t number = 0;
    const auto fault = [&](const char* cause) {
        if (check == nullptr) return;
        if (check->faults++ == 0) {
            check->firstFault = number;
            check->firstCause = cause;
        }
    };
    while (std::getline(file, line)) {
        ++number;
        std::string_view text = Trim(line);
        if (text.empty() || text.front() == ';' || text.front() == '#') continue;
        if (text.front() == '[') {
            inKey = text.size() >= 2 && text.back() == ']';
            badKey = !inKey;
            if (inKey) {
                key = std::string(Trim(text.substr(1, text.size() - 2)));
                tree.AddKey(key);
            } else {
                // Its values, which would go to the section before, are not read.
                fault("a section name without its closing \"]\"");
            }
            continue;
        }
        const size_t equals = text.find('=');
        if (equals == std::string_view::npos) {
            fault("a line that is no section, value or comment");
            continue;
        }
        // Values under a section name that does not read are told with it.
        if (!inKey) {
            if (!badKey) fault("a value before any section");
            continue;
        }
        std::string_view name = Trim(text.substr(0, equals));
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
            name = name.substr(1, name.size() - 2);
        if (auto value = SettingsTree::ParseValue(text.substr(equals + 1))) {
            tree.Set(key, name, std::move(*value));
            if (check != nullptr) ++check->values;
        } else {
            fault("a value that does not read");
        }
    }
    return tree;
}

}  // namespace

SettingsFileCheck CheckSettingsFile(const std::string& path) {
    SettingsFileCheck check;
    LoadTree(path, &check);
    return check;
}

bool IniSettingsStore::HasKey(std::string_view key) {
    return LoadTree(path_).HasKey(key);
}

SettingsStatus IniSettingsStore::ReadValue(std::string_view key, std::string_view name, void* buffer,
                                           uint32_t* size) {
    return LoadTree(path_).Read(key, name, buffer, size);
}

}  // namespace platform
