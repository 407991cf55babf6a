// The parse command: the document tree dump, then the diagnostics.
#include "parse_command.h"

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "command_arguments.h"
#include "diagnostic_lines.h"
#include "tool_messages.h"

#include "markup/dtd/registry_hook.h"
#include "markup/parser/dictionary_registry.h"
#include "markup/parser/dom/dom_document.h"
#include "markup/parser/parse_diagnostics.h"
#include "markup/parser/parser.h"
#include "markup/parser/xml_parser.h"
#include "markup/tree_dump.h"
#include "platform/messages.h"
#include "svgimport/document_limits.h"

namespace tools {

const char* const kParseHelp =
    "Usage: svgfilter parse [--html] [--dictionaries DIR] [--] FILE\n"
    "\n"
    "Parses FILE as the SVG import does (XML, the parser's open dictionary)\n"
    "and prints its document tree, then its diagnostics: code, lines (from 1;\n"
    "\"-\" when no token is involved), what the code means, then the texts.\n"
    "A dictionary that cannot be read whole (damaged or cut short) is a\n"
    "failure, told with the dictionary's name.\n"
    "  --html              parse as HTML with the default dictionary html.dic\n"
    "  --dictionaries DIR  the dictionary folder (CSS.dic, html.dic, NAME.dic);\n"
    "                      default $SVGFILTER_DICTIONARIES, else the build's\n"
    "                      (which holds no html.dic: dicgen dtd makes one)\n"
    "  --                  what follows is the path, even when it starts with \"-\"\n"
    "Exit status 0 when the document parsed, 1 when it did not.\n";

namespace {

// Deeper levels are indented as this one.
constexpr std::size_t kMaxIndent = 64;

void PrintTree(const markup::DocTree& tree, std::ostream& out) {
    std::size_t depth = 0;
    for (const markup::Node* node = tree.Root(); node; node = node->FirstChild()) {
        if (++depth > kMaxIndent + 1) break;
    }
    markup::WriteTree(tree, kMaxIndent, [&](std::string_view piece) {
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    });
    if (depth > kMaxIndent + 1) {
        out << "# nesting deeper than " << kMaxIndent << " levels is indented as level " << kMaxIndent << "\n";
    }
    if (auto* diagnostics = dynamic_cast<const markup::ParseDiagnostics*>(tree.Option())) {
        for (std::uint32_t i = 0; i < diagnostics->errors.Count(); ++i) {
            if (const markup::ErrorSpec* entry = diagnostics->errors.At(i)) out << DiagnosticLine(*entry) << '\n';
        }
    }
}

// The engines' message boxes are held while the document is parsed. An
// error box that names a file (a dictionary the registry could not read
// whole) fails the command, told of that file; the others are told after
// the tree.
class HeldSink : public platform::MessageSink {
  public:
    void Show(platform::MessageKind kind, const std::string& title, const std::string& text) override {
        if (kind == platform::MessageKind::Error && !title.empty()) {
            if (failedFile.empty()) {
                failedFile = title;
                failure = text;
            }
            return;
        }
        texts.push_back(text);
    }
    std::vector<std::string> texts;
    std::string failedFile;
    std::string failure;
};

// An engine's sentence in the tool's form: no capital, no full stop.
std::string AsClause(std::string text) {
    if (!text.empty() && text.back() == '.') text.pop_back();
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

std::string DictionaryFolder(const std::string& given) {
    std::string folder = given;
    if (folder.empty()) {
        if (const char* env = std::getenv("SVGFILTER_DICTIONARIES")) folder = env;
    }
#ifdef SVGFILTER_BUILD_DICTIONARIES
    if (folder.empty()) folder = SVGFILTER_BUILD_DICTIONARIES;
#endif
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

int RunParseCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> files;
    std::string folder;
    bool html = false;
    bool onlyPaths = false;  // after "--", a name that starts with "-" is a path
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (onlyPaths || !IsFlag(arg)) {
            files.push_back(arg);
        } else if (arg == "--") {
            onlyPaths = true;
        } else if (arg == "--help" || arg == "-h") {
            out << kParseHelp;
            return 0;
        } else if (arg == "--html") {
            html = true;
        } else if (arg == "--dictionaries") {
            if (i + 1 == args.size()) {
                err << "svgfilter parse: --dictionaries takes a folder (see svgfilter parse --help)\n";
                return 2;
            }
            folder = args[++i];
        } else {
            err << "svgfilter parse: " << UnknownFlag(arg) << " (see svgfilter parse --help)\n";
            return 2;
        }
    }
    if (files.size() > 1) {
        err << "svgfilter parse: one file only (see svgfilter parse --help)\n";
        return 2;
    }
    if (files.empty()) {
        err << "svgfilter parse: no file given (see svgfilter parse --help)\n";
        return 2;
    }
    const std::string& file = files.front();
    // A FIFO would block the open and a device would be read without end.
    if (std::string problem = InputProblem(file); !problem.empty()) {
        Tell(err, file, problem);
        return 1;
    }
    // A compressed document is checked as the import checks it, before
    // the parser holds what it inflates to.
    if (std::string problem = svgf::CompressedDocumentProblem(file.c_str()); !problem.empty()) {
        Tell(err, file, problem);
        return 1;
    }

    HeldSink held;
    platform::MessageSink* previous = platform::SetMessageSink(&held);
    markup::dtd::InstallRegistryCompiler();
    std::string cause;
    markup::WDOMHandle document;
    std::unique_ptr<markup::DocTree> htmlTree;
    // The nodes are dumped while their factory still lives, and only when
    // every dictionary was read whole.
    if (html) {
        markup::DictionaryRegistry::Instance().Init(markup::String(DictionaryFolder(folder).c_str()));
        // Without its dictionary HTML parses as a flat list of invalid
        // elements: that is no parse of the document.
        const std::string dictionary = markup::DictionaryRegistry::Instance().DefaultPath().Text();
        if (std::string problem = InputProblem(dictionary); !problem.empty()) {
            platform::SetMessageSink(previous);
            Tell(err, file, "cannot parse it as HTML without the dictionary " + dictionary + ": " +
                                problem.substr(problem.find(": ") + 2));
            return 1;
        }
        markup::XMLElementFactory factory;
        markup::Parser parser;
        htmlTree = parser.LoadDocument(markup::String(file.c_str()), &factory, nullptr, nullptr, 0);
        cause = parser.FailureCause();
        if (htmlTree && held.failedFile.empty()) PrintTree(*htmlTree, out);
    } else {
        markup::WXMLParser_WepImp parser;
        parser.Init(markup::String(DictionaryFolder(folder).c_str()));
        document = parser.Parse(file.c_str(), nullptr);
        cause = parser.FailureCause();
        auto* imp = dynamic_cast<markup::WDOMDocument_WepImp*>(document.Get());
        if (imp && held.failedFile.empty()) PrintTree(*imp->GetTree(), out);
    }
    platform::SetMessageSink(previous);
    if (!held.failedFile.empty()) {
        Tell(err, held.failedFile, AsClause(held.failure));
        return 1;
    }
    if (document.IsNull() && !htmlTree) {
        Tell(err, file, cause.empty() ? "the document could not be parsed" : cause);
        return 1;
    }
    for (const std::string& text : held.texts) Tell(err, file, text);
    return 0;
}

}  // namespace tools
