// The svgfilter command-line tool: drives the filter module through the
// stand-in host.
#include <signal.h>

#include <iostream>
#include <string>
#include <vector>

#include "export_command.h"
#include "host/file_checks.h"
#include "import_command.h"
#include "options_command.h"
#include "parse_command.h"
#include "tool_messages.h"

namespace {

void PrintHelp(std::ostream& out) {
    out << "Usage: svgfilter COMMAND [FLAGS]\n"
           "\n"
           "Drives the SVG filter module (libsvgfilter.so) as its host application would.\n"
           "The module is $SVGFILTER_MODULE, else libsvgfilter.so beside this program,\n"
           "else the one this build made.\n"
           "\n"
           "Commands:\n"
           "  options [FLAGS]   run the export options command and print the options\n"
           "  export DRAWING.json OUT.svg [FLAGS]\n"
           "                    export the drawing that DRAWING.json describes\n"
           "                    (docs/drawing-format.md) into OUT.svg; the flags\n"
           "                    below but --ask and --no-ui set the export options\n"
           "  import DRAWING.svg OUT.json [--dictionaries DIR]\n"
           "                    import the SVG document DRAWING.svg through the module\n"
           "                    and describe the drawing it gave the host in OUT.json\n"
           "  parse FILE [--html] [--dictionaries DIR]\n"
           "                    parse FILE as the SVG import does and print its\n"
           "                    document tree and diagnostics\n"
           "  --help            show this text; COMMAND --help shows the command's\n"
           "\n"
           "Flags of options (they play the options dialog and press OK):\n"
        << tools::kOptionChoicesHelp << tools::kDialogFlagsHelp;
}

int RunCommand(const std::vector<std::string>& args) {
    if (args.empty()) {
        PrintHelp(std::cerr);
        return 2;
    }
    const std::string& command = args.front();
    if (command == "--help" || command == "-h" || command == "help") {
        PrintHelp(std::cout);
        return 0;
    }
    if (command == "options") {
        return tools::RunOptionsCommand({args.begin() + 1, args.end()}, std::cin, std::cout, std::cerr);
    }
    if (command == "export") {
        return tools::RunExportCommand({args.begin() + 1, args.end()}, std::cout, std::cerr);
    }
    if (command == "import") {
        return tools::RunImportCommand({args.begin() + 1, args.end()}, std::cout, std::cerr);
    }
    if (command == "parse") {
        return tools::RunParseCommand({args.begin() + 1, args.end()}, std::cout, std::cerr);
    }
    std::cerr << "svgfilter: unknown command " << command << " (see svgfilter --help)\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // A file grown past the size limit (ulimit -f) is a write that fails
    // with its cause, which the command reports and undoes, not a signal
    // that ends the process with its files left behind.
    // The handler only notes the limit, so that the message names it.
    struct sigaction noted {};
    noted.sa_handler = [](int) { host::NoteFileSizeLimitReached(); };
    sigemptyset(&noted.sa_mask);
    ::sigaction(SIGXFSZ, &noted, nullptr);
    const tools::NotedStandardOutput output;
    int status = RunCommand(std::vector<std::string>(argv + 1, argv + argc));
    // Standard output is a command's result (a tree, the options, the help):
    // one that could not be written all is a failure, not a success.
    if (std::string problem = tools::StandardOutputProblem(); !problem.empty()) {
        std::cerr << "svgfilter: standard output: " << problem << '\n';
        if (status == 0) status = 1;
    }
    return status;
}
