// Arguments, the import run through the module, and the drawing description.
#include "import_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>
#include <utility>

#include "command_arguments.h"
#include "document_page.h"
#include "interruption.h"
#include "module_messages.h"
#include "progress_line.h"
#include "tool_messages.h"
#include "host/file_checks.h"
#include "host/import/import_host.h"
#include "host/module_loader.h"
#include "host/stand_in_host.h"
#include "platform/files_read.h"
#include "platform/staged_files.h"

namespace tools {
namespace {

void PrintHelp(std::ostream& out) {
    out << "Usage: svgfilter import DRAWING.svg OUT.json [--dictionaries DIR]\n"
           "\n"
           "Imports the SVG document DRAWING.svg through the module (import set-up,\n"
           "import, end import) and writes the drawing the host received as a drawing\n"
           "description (docs/drawing-format.md) into OUT.json, on the page the\n"
           "document's root asks for; `svgfilter export` turns it into SVG again.\n"
           "  --dictionaries DIR  the markup dictionaries' folder (CSS.dic), which the\n"
           "                      host names to the module; default\n"
           "                      $SVGFILTER_DICTIONARIES, else the installed or\n"
           "                      built ones\n"
           "  --                  what follows are the paths, even when they start\n"
           "                      with \"-\"\n"
           "Exit status 0 when the description was written, 1 when the import failed\n"
           "(one line names the file and the cause; nothing is written).\n";
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder given, else $SVGFILTER_DICTIONARIES, else the installed one
// beside the tool (../share/svgfilter/dictionaries), else the build's.
std::string ImportDictionaries(const std::string& given) {
    std::string folder = given;
    if (folder.empty()) {
        if (const char* env = std::getenv("SVGFILTER_DICTIONARIES")) folder = env;
    }
    if (folder.empty()) {
        char self[4096];
        const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
        if (n > 0) {
            std::string exe(self, static_cast<size_t>(n));
            const std::string installed = exe.substr(0, exe.rfind('/')) + "/../share/svgfilter/dictionaries";
            if (IsDirectory(installed)) folder = installed;
        }
    }
#ifdef SVGFILTER_BUILD_DICTIONARIES
    if (folder.empty()) folder = SVGFILTER_BUILD_DICTIONARIES;
#endif
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// Notes of the files read, kept while it lives.
struct FilesReadNoted {
    FilesReadNoted() { platform::KeepReadNotes(true); }
    ~FilesReadNoted() { platform::KeepReadNotes(false); }
    FilesReadNoted(const FilesReadNoted&) = delete;
    FilesReadNoted& operator=(const FilesReadNoted&) = delete;
};

// The import's own error box ("error: SVG import: FILE: cause") gives the
// failure's text; empty when the module showed none.
constexpr std::string_view kImportErrorBox = "error: SVG import: ";

// Whether a text names a dictionary of the folder the host named
// ("dics/CSS.dic: ..."): the import failed on that file, not the document.
bool NamesDictionary(const std::string& text, const std::string& folder) {
    const size_t colon = text.find(": ");
    if (folder.empty() || colon == std::string::npos || text.compare(0, folder.size(), folder) != 0) return false;
    return std::string_view(text).substr(0, colon).ends_with(".dic");
}

// "FILE: text" for a text that names no file of its own yet. A text that
// names the document in another spelling (the module's full path) names it
// as it was given, once.
std::string OnDocument(const std::string& svgPath, const std::string& text) {
    if (text.compare(0, svgPath.size() + 1, svgPath + ":") == 0) return text;
    if (const size_t colon = text.find(": "); colon != std::string::npos && colon > 0) {
        std::string named = text.substr(0, colon);
        std::string line;
        if (const size_t at = named.rfind(':'); at != std::string::npos && at + 1 < named.size() &&
                                                named.find_first_not_of("0123456789", at + 1) == std::string::npos) {
            line = named.substr(at);
            named.resize(at);
        }
        if (!named.empty() && host::SameFile(named, svgPath)) return svgPath + line + text.substr(colon);
    }
    return svgPath + ": " + text;
}

}  // namespace

int RunImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> paths;
    std::string folderFlag;
    bool onlyPaths = false;  // after "--", a name that starts with "-" is a path
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (onlyPaths || !IsFlag(arg)) {
            paths.push_back(arg);
        } else if (arg == "--") {
            onlyPaths = true;
        } else if (arg == "--help" || arg == "-h") {
            PrintHelp(out);
            return 0;
        } else if (arg == "--dictionaries") {
            if (i + 1 == args.size()) {
                err << "svgfilter import: --dictionaries takes a folder (see svgfilter import --help)\n";
                return 2;
            }
            folderFlag = args[++i];
        } else {
            err << "svgfilter import: " << UnknownFlag(arg) << " (see svgfilter import --help)\n";
            return 2;
        }
    }
    if (paths.size() != 2) {
        err << "svgfilter import: expected DRAWING.svg OUT.json (see svgfilter import --help)\n";
        return 2;
    }
    const std::string& svgPath = paths[0];
    // The module's import runs in one call: from here an interrupt ends the
    // process at once, removing what was staged, and says so.
    const std::string interrupted = "svgfilter: " + Shown(paths[1]) + ": the import was interrupted";
    Interruption::SetFarewell(platform::Placed::kNothing, interrupted + kNothingWritten + "\n");
    Interruption::SetFarewell(platform::Placed::kResult, interrupted + kOnceWritten + "\n");
    Interruption interruption;
    if (std::string problem = InputProblem(svgPath); !problem.empty()) {
        Tell(err, svgPath, problem);
        return 1;
    }
    if (std::string problem = OutputNameProblem(paths[1]); !problem.empty()) {
        Tell(err, paths[1], problem);
        return 1;
    }
    if (std::string problem = StandardErrorOutputProblem(paths[1]); !problem.empty()) {
        Tell(err, paths[1], problem);
        return 1;
    }
    // A link given as the output is written through: the link stays.
    std::string linkProblem;
    const std::string outputPath = host::FollowOutputLinks(paths[1], &linkProblem);
    if (!linkProblem.empty()) {
        Tell(err, paths[1], "cannot write it: " + linkProblem);
        return 1;
    }
    if (std::string problem = host::OutputKindProblem(outputPath); !problem.empty()) {
        Tell(err, paths[1], problem);
        return 1;
    }
    if (host::SameFile(svgPath, outputPath)) {
        Tell(err, paths[1], "it would replace the document " + svgPath + "; give the output another name");
        return 1;
    }
    // An output that cannot be made is told before the import, not after it.
    if (std::string problem = host::OutputPlaceProblem(outputPath); !problem.empty()) {
        Tell(err, paths[1], "cannot create a file beside it: " + problem);
        return 1;
    }
    const std::string folder = ImportDictionaries(folderFlag);

    const std::string modulePath = host::ResolveModulePath();
    std::string error;
    std::unique_ptr<host::ModuleLibrary> module = host::ModuleLibrary::Open(modulePath, &error);
    if (!module) {
        TellModuleFailure(err, modulePath, error);
        return 1;
    }
    // The files the import reads are noted, so that no output replaces one.
    const FilesReadNoted noted;
    host::StandInHost standIn(module->Entry());
    standIn.Log().SetRecording(false);
    host::import::ImportHost import(standIn);
    import.Log().SetRecording(false);
    import.SetSpilling(true);
    import.SetDocument(svgPath);
    import.SetDictionaryFolder(folder);
    if (const std::optional<svgf::HostRect> page = DocumentPage(svgPath, folder)) import.SetPage(*page);

    // For the import benchmark: the module's part and the host's apart.
    const bool timing = std::getenv("SVGFILTER_IMPORT_TIMING") != nullptr;
    import.SetTiming(timing);
    const auto started = std::chrono::steady_clock::now();
    int32_t imported = 0;
    std::vector<std::string> messages;
    {
        ModuleMessages capture;
        ProgressLine progress(ModuleMessages::TerminalFd(), "svgfilter import", svgPath,
                              [&import] { return import.Drawn(); });
        if (standIn.Call(svgf::kCmdImportSetup) != 0) imported = standIn.Call(svgf::kCmdImport);
        standIn.Call(svgf::kCmdEndImport);
        progress.Stop();
        messages = capture.Stop();
    }
    const double importSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::string failure;
    // The module's warnings and the host's, told once each (a picture the
    // host told of, the module leaves out of its own word).
    host::import::WarningList warnings;
    for (const std::string& line : messages) {
        if (line.compare(0, kImportErrorBox.size(), kImportErrorBox) == 0) {
            failure = line.substr(kImportErrorBox.size());
        } else if (std::optional<std::string> text = ModuleMessageText(line, "SVG import")) {
            warnings.push_back(OnDocument(svgPath, *text));
        } else {
            err << line << '\n';
        }
    }
    if (imported == 0) {
        TellOnce(err, warnings);
        if (failure.empty()) {
            failure = svgPath + ": the module could not import the document";
            if (standIn.Context().errorCode != 0)
                failure += " (error " + std::to_string(standIn.Context().errorCode) + ")";
        }
        err << "svgfilter: " << (NamesDictionary(failure, folder) ? failure : OnDocument(svgPath, failure)) << '\n';
        return 1;
    }
    if (const host::import::ImportBalance balance = import.Balance(); !balance.Balanced()) {
        Tell(err, svgPath, "the import left the host unbalanced: " + balance.problems.front());
        return 1;
    }
    const host::import::WarningList& hostWarnings = import.Warnings();
    for (size_t i = 0; i < hostWarnings.size(); ++i)
        warnings.push_back(OnDocument(svgPath, hostWarnings.at(i)), hostWarnings.Times(i));
    TellOnce(err, warnings);
    const auto writing = std::chrono::steady_clock::now();
    if (!import.WriteDescription(outputPath, &error, paths[1])) {
        err << "svgfilter: " << error << '\n';
        return 1;
    }
    if (timing) {
        const double written = std::chrono::duration<double>(std::chrono::steady_clock::now() - writing).count();
        char line[200];
        std::snprintf(line, sizeof line,
                      "svgfilter import: timing: module %.3f s, host drawing calls %.3f s, description written %.3f s\n",
                      importSeconds - import.HostSeconds(), import.HostSeconds(), written);
        err << line;
    }
    // Out before the interrupt's handlers go: after them a signal ends the
    // process with nothing more to say.
    out << "wrote " << paths[1] << std::endl;
    return 0;
}

}  // namespace tools
