// Arguments, the drawing description, and the export run.
#include "export_command.h"

#include <memory>
#include <optional>
#include <ostream>

#include "command_arguments.h"
#include "host/drawing_export.h"
#include "host/file_checks.h"
#include "host/module_loader.h"
#include "host/stand_in_host.h"
#include "interruption.h"
#include "platform/staged_files.h"
#include "module_messages.h"
#include "options_command.h"
#include "options_flags_driver.h"
#include "progress_line.h"
#include "settings_warning.h"
#include "tool_messages.h"

namespace tools {
namespace {

// The host sets the record the options command left with its defaults.
void ApplyOptionChoices(const OptionChoices& c, svgf::SVGExportOptions& options) {
    if (c.textAsText) options.textAsText = *c.textAsText ? 1 : 0;
    if (c.embedFonts) options.embedFonts = *c.embedFonts ? 1 : 0;
    if (c.embeddedFontsFirst) options.embeddedFontsFirst = *c.embeddedFontsFirst ? 1 : 0;
    if (c.bitmapType) options.bitmapType = *c.bitmapType;
    if (c.precision) options.precision = *c.precision;
    if (c.cssPlacement) options.cssPlacement = *c.cssPlacement;
}

void PrintHelp(std::ostream& out) {
    out << "Usage: svgfilter export DRAWING.json OUT.svg [FLAGS]\n"
           "\n"
           "Exports the drawing that DRAWING.json describes (docs/drawing-format.md)\n"
           "into OUT.svg. The document is written beside OUT.svg and put in place only\n"
           "when the whole export succeeded; an OUT.svg that is there already must be a\n"
           "regular file that may be written. A path that starts with \"-\" follows\n"
           "a \"--\" before the two. The flags set the export options:\n"
        << kOptionChoicesHelp;
}

}  // namespace

int RunExportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (AsksForHelp(args)) {
        PrintHelp(out);
        return 0;
    }
    // The two paths come first, the option flags after them; after "--" the
    // paths may start with "-".
    const size_t first = !args.empty() && args[0] == "--" ? 1 : 0;
    if (args.size() < first + 2 || (first == 0 && (IsFlag(args[0]) || IsFlag(args[1])))) {
        err << "svgfilter export: expected [--] DRAWING.json OUT.svg [FLAGS]; a path that starts with \"-\" "
               "follows \"--\" (see svgfilter --help)\n";
        return 2;
    }
    const std::vector<std::string> flags(args.begin() + static_cast<std::ptrdiff_t>(first) + 2, args.end());
    OptionChoices choices;
    if (std::string problem = ParseOptionChoices(flags, choices); !problem.empty()) {
        err << "svgfilter export: " << problem << '\n';
        return 2;
    }

    const std::string& drawingPath = args[first];
    const std::string& outputPath = args[first + 1];
    // From here an interrupt ends the command saying what stands; once the
    // export has begun, it ends the walk at the next object, as a failed
    // export. Told when a second signal, or one before the export began,
    // ends the process at once (what was staged is then undone).
    const std::string interrupted = "svgfilter: " + Shown(outputPath) + ": the export was interrupted";
    Interruption::SetFarewell(platform::Placed::kNothing, interrupted + kNothingWritten + "\n");
    Interruption::SetFarewell(platform::Placed::kResult, interrupted + kOnceWritten + "\n");
    Interruption interruption;
    if (std::string problem = OutputNameProblem(outputPath); !problem.empty()) {
        Tell(err, outputPath, problem);
        return 1;
    }
    // The host refuses outputs that are no regular file, or an input; the
    // file the tool's messages go to is refused here, by the name given.
    if (std::string problem = StandardErrorOutputProblem(outputPath); !problem.empty()) {
        Tell(err, outputPath, problem);
        return 1;
    }
    if (choices.cssPlacement == svgf::kCssExternal) {
        const std::string sheet = host::StyleSheetPathOf(host::FollowOutputLinks(outputPath));
        if (std::string problem = StandardErrorOutputProblem(sheet); !problem.empty()) {
            Tell(err, sheet, problem);
            return 1;
        }
    }
    // Told before the module takes standard error for its messages; the
    // export goes on with the defaults.
    if (std::optional<std::string> warning = SettingsWarning()) err << "svgfilter: " << *warning << '\n';
    const std::string modulePath = host::ResolveModulePath();
    std::string error;
    std::unique_ptr<host::ModuleLibrary> module = host::ModuleLibrary::Open(modulePath, &error);
    if (!module) {
        TellModuleFailure(err, modulePath, error);
        return 1;
    }
    host::StandInHost standIn(module->Entry());
    standIn.Log().SetRecording(false);
    host::ExportWatch watch;
    watch.stopRequested = &Interruption::StopRequested;
    watch.staging = &Interruption::StopBetweenSteps;
    watch.placing = [&interrupted](const std::string& stays) {
        Interruption::SetFarewell(platform::Placed::kBeside, stays.empty() ? stays : interrupted + "; " + stays + "\n");
    };
    // The module's message boxes are taken, to be told as the tool's.
    ModuleMessages capture;
    // The description is read as it is exported, so a drawing of any size
    // takes no more memory than its largest object.
    ProgressLine progress(
        ModuleMessages::TerminalFd(), "svgfilter export", drawingPath,
        ProgressLine::Counters{[&watch] { return watch.bytesRead.load(std::memory_order_relaxed); },
                               [&watch] { return watch.objectsWritten.load(std::memory_order_relaxed); }});
    const host::ExportResult result = host::ExportDrawingFile(
        standIn, drawingPath, outputPath, [&](svgf::SVGExportOptions& options) { ApplyOptionChoices(choices, options); },
        &watch);
    progress.Stop();
    // What the host and the module left out is told whatever became of the
    // export.
    host::WarningList warnings;
    for (size_t i = 0; i < result.warnings.size(); ++i)
        warnings.push_back(drawingPath + ": " + result.warnings.at(i), result.warnings.Times(i));
    for (const std::string& line : capture.Stop()) {
        if (std::optional<std::string> text = ModuleMessageText(line, "SVG export")) {
            warnings.push_back(drawingPath + ": " + *text);
        } else {
            err << line << '\n';
        }
    }
    TellOnce(err, warnings);
    // Interrupted: the farewell for what is in place tells the end (in its
    // last moments, the module's files are in place already).
    if (!result.ok && Interruption::StopRequested()) Interruption::End();
    if (!result.ok) {
        err << "svgfilter: " << result.Describe(Shown(drawingPath)) << '\n';
        return 1;
    }
    // Out before the interrupt's handlers go: after them a signal ends the
    // process with nothing more to say.
    out << "wrote " << outputPath << std::endl;
    // Interrupted after the document was in place: it stays, whole.
    if (Interruption::StopRequested()) Interruption::End();
    return 0;
}

}  // namespace tools
