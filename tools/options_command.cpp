// Flag parsing, the choice of dialog driver, and the printout.
#include "options_command.h"

#include <charconv>
#include <istream>
#include <memory>
#include <ostream>

#include "host/module_loader.h"
#include "host/stand_in_host.h"
#include "options_flags_driver.h"
#include "platform/text_mode_dialog_driver.h"
#include "tool_messages.h"

namespace tools {

const char* const kOptionChoicesHelp =
    "  --text | --curves          export text as text (default) or as curves\n"
    "  --embed-fonts              embed the fonts in the document\n"
    "  --font-priority            embedded fonts take priority (needs --embed-fonts)\n"
    "  --jpeg | --gif | --png     bitmap type (default JPEG); also --bitmap jpeg|gif|png\n"
    "  --precision N              user units per inch: 1000 (default), 2540, 10000,\n"
    "                             25400, 100000 or 254000\n"
    "  --css internal|external|style\n"
    "                             CSS in an internal style sheet (default), in an\n"
    "                             external .css file, or in style attributes\n";
const char* const kDialogFlagsHelp =
    "  --ask                      ask for the options on the terminal instead\n"
    "  --no-ui                    take the defaults without showing the dialog\n";

// Any "--help" or "-h" anywhere among the arguments counts, even after a bad flag, because
// RunOptionsCommand asks this before it parses the flags.
bool AsksForHelp(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") return true;
    }
    return false;
}

namespace {

// anyChoice is set by every flag other than --ask and --no-ui. ParseFlags uses it to refuse option
// flags mixed with either of those two.
struct OptionsRequest {
    OptionChoices choices;
    bool ask = false;
    bool noUserInterface = false;
    bool anyChoice = false;
};

// from_chars must take the whole text. So "", "12x", "-5" and any value above the uint32_t range
// all fail: "2540" gives 2540 and true.
bool ParseNumber(const std::string& text, uint32_t& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// The numbers are the module's bitmap types, and "jpg" is taken as "jpeg". On a name it does not
// know, type is left as it was and false is returned.
bool ParseBitmap(const std::string& name, uint32_t& type) {
    if (name == "jpeg" || name == "jpg")
        type = 0;
    else if (name == "gif")
        type = 1;
    else if (name == "png")
        type = 2;
    else
        return false;
    return true;
}

// The numbers are the module's CSS placements. An unknown name leaves placement untouched and
// answers false.
bool ParseCss(const std::string& name, uint32_t& placement) {
    if (name == "internal")
        placement = 0;
    else if (name == "external")
        placement = 1;
    else if (name == "style")
        placement = 2;
    else
        return false;
    return true;
}

// Fills `request`; answers an error message, empty when the flags are good.
std::string ParseFlags(const std::vector<std::string>& args, OptionsRequest& request) {
    OptionChoices& c = request.choices;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Takes the next argument as the flag's value and moves i past it, so the loop does not
        // read it again as a flag. It answers false when the flag is the last argument. A
        // following flag is taken as the value: "--css --text" fails with the --css message.
        const auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string text;
        uint32_t number = 0;
        if (flag == "--ask") {
            request.ask = true;
            continue;
        }
        if (flag == "--no-ui") {
            request.noUserInterface = true;
            continue;
        }
        // Reached by every flag but the two dialog flags, unknown ones included. An unknown or bad
        // flag returns at once anyway.
        request.anyChoice = true;
        // Of --text and --curves, the last one given wins.
        if (flag == "--text" || flag == "--curves") {
            c.textAsText = flag == "--text";
        } else if (flag == "--embed-fonts") {
            c.embedFonts = true;
        } else if (flag == "--font-priority") {
            c.embeddedFontsFirst = true;
        } else if (flag == "--jpeg" || flag == "--gif" || flag == "--png") {
            // substr(2) drops the "--", so "--png" parses as "png" and gives 2. The result is not
            // checked, since the three names always parse.
            ParseBitmap(flag.substr(2), number);
            c.bitmapType = number;
        } else if (flag == "--bitmap") {
            if (!value(text) || !ParseBitmap(text, number)) return "--bitmap takes jpeg, gif or png";
            c.bitmapType = number;
        } else if (flag == "--precision") {
            if (!value(text) || !ParseNumber(text, number)) return "--precision takes a number";
            // Only the six listed values pass: 5000 parses as a number but is refused here.
            switch (number) {
                case 1000:
                case 2540:
                case 10000:
                case 25400:
                case 100000:
                case 254000:
                    break;
                default:
                    return "--precision takes 1000, 2540, 10000, 25400, 100000 or 254000";
            }
            c.precision = number;
        } else if (flag == "--css") {
            if (!value(text) || !ParseCss(text, number)) return "--css takes internal, external or style";
            c.cssPlacement = number;
        } else {
            return "unknown flag " + flag;
        }
    }
    // These checks run after the loop, so flag order does not matter: "--font-priority
    // --embed-fonts" is accepted.
    if (c.embeddedFontsFirst && !c.embedFonts) return "--font-priority needs --embed-fonts";
    if (request.ask && request.noUserInterface) return "--ask and --no-ui exclude each other";
    if (request.anyChoice && (request.ask || request.noUserInterface)) {
        return "--ask and --no-ui take no option flags";
    }
    return {};
}

// Names the numbers ParseBitmap makes. Any other value prints "unknown" beside the number.
const char* BitmapName(uint32_t type) {
    switch (type) {
        case 0:
            return "JPEG";
        case 1:
            return "GIF";
        case 2:
            return "PNG";
        default:
            return "unknown";
    }
}

const char* CssName(uint32_t placement) {
    switch (placement) {
        case 0:
            return "internal style sheet";
        case 1:
            return "external style sheet";
        case 2:
            return "style attribute";
        default:
            return "unknown";
    }
}

void PrintOptions(const svgf::SVGExportOptions& options, std::ostream& out) {
    out << "text as text:         " << options.textAsText << '\n'
        << "embed fonts:          " << options.embedFonts << '\n'
        << "embedded fonts first: " << options.embeddedFontsFirst << '\n'
        << "bitmap type:          " << options.bitmapType << " (" << BitmapName(options.bitmapType) << ")\n"
        << "precision:            " << options.precision << '\n'
        << "CSS placement:        " << options.cssPlacement << " (" << CssName(options.cssPlacement) << ")\n";
}

// Any code other than the three known ones is told as "failed". RunOptionsCommand prints the
// number after the text in every case.
const char* ErrorText(uint32_t code) {
    switch (code) {
        case svgf::kErrNoMemory:
            return "out of memory";
        case svgf::kErrDialogFailed:
            return "the options dialog could not be shown";
        case svgf::kErrDialogCancelled:
            return "the options dialog was cancelled";
        default:
            return "failed";
    }
}

}  // namespace

std::string ParseOptionChoices(const std::vector<std::string>& args, OptionChoices& choices) {
    OptionsRequest request;
    std::string problem = ParseFlags(args, request);
    // Here only option flags are wanted, so a request that parsed cleanly but named --ask or
    // --no-ui is still refused.
    if (problem.empty() && (request.ask || request.noUserInterface)) problem = "--ask and --no-ui are options flags only";
    // The choices are copied out even when there is a problem, so the caller must check the
    // returned text first.
    choices = request.choices;
    return problem;
}

int RunOptionsCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                      std::ostream& err) {
    // Help is answered before parsing, with status 0, so usage prints even beside flags that would
    // fail.
    if (AsksForHelp(args)) {
        out << "Usage: svgfilter options [FLAGS]\n"
               "\n"
               "Runs the module's export options command and prints the options it ends\n"
               "with. The flags play the options dialog and press OK:\n"
            << kOptionChoicesHelp << kDialogFlagsHelp;
        return 0;
    }
    OptionsRequest request;
    // Bad flags end with status 2. A module that cannot be opened, or a run that fails, ends with
    // 1.
    if (std::string problem = ParseFlags(args, request); !problem.empty()) {
        err << "svgfilter options: " << problem << '\n';
        return 2;
    }

    std::string error;
    const std::string path = host::ResolveModulePath();
    std::unique_ptr<host::ModuleLibrary> module = host::ModuleLibrary::Open(path, &error);
    if (!module) {
        TellModuleFailure(err, path, error);
        return 1;
    }

    OptionsFlagsDriver flagsDriver(request.choices);
    platform::TextModeDialogDriver askDriver(in, err);
    platform::Window window;
    // Both drivers are built, but only the one chosen here answers the module's dialog: the
    // terminal one for --ask, otherwise the one that plays the flags.
    window.driver = request.ask ? static_cast<platform::DialogDriver*>(&askDriver) : &flagsDriver;

    host::StandInHost host(module->Entry());
    host.SetParentWindow(&window);
    host.SetNoUserInterface(request.noUserInterface);
    const int32_t answer = host.Call(svgf::kCmdOptions);
    const svgf::FilterContext& context = host.Context();
    // A problem the flags driver met is told ahead of the module's own answer and error code.
    if (!flagsDriver.Problem().empty()) {
        err << "svgfilter options: " << flagsDriver.Problem() << '\n';
        return 1;
    }
    // The run fails either on a zero answer or when the module left no export options. For
    // example, a cancelled dialog prints "the options dialog was cancelled (error N)" with the
    // module's code.
    if (answer == 0 || context.exportOptions == nullptr) {
        err << "svgfilter options: " << ErrorText(context.errorCode) << " (error " << context.errorCode
            << ")\n";
        return 1;
    }
    PrintOptions(*context.exportOptions, out);
    return 0;
}

}  // namespace tools
