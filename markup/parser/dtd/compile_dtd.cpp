// The compiler's entry points: a stream, a file, a text.
#include <sstream>
#include <string>

#include "markup/dtd/dtd_compiler.h"
#include "markup/linked_file.h"
#include "markup/parser/dictionary.h"
#include "platform/files.h"

namespace markup::dtd {

std::unique_ptr<Dictionary> CompileDtd(std::istream* input, DiagnosticSink& sink) {
    if (!input) return nullptr;
    DtdCompiler compiler(sink);
    return compiler.Compile(*input);
}

std::unique_ptr<Dictionary> CompileDtdFromFile(const String& path, DiagnosticSink& sink) {
    // Only a regular file, opened without blocking: a DTD a document names
    // may be a FIFO. The bound its size was checked against holds for what
    // is read too, should the file have grown since.
    std::string text;
    if (!platform::ReadRegularFile(path.Text(), text, nullptr, kMaxLinkedFileBytes)) return nullptr;
    std::istringstream input(std::move(text));
    return CompileDtd(&input, sink);
}

std::unique_ptr<Dictionary> CompileDtdFromString(const String& text, DiagnosticSink& sink) {
    if (text.IsEmpty()) return nullptr;
    std::istringstream input(std::string(text.Text(), text.Length()));
    return CompileDtd(&input, sink);
}

}  // namespace markup::dtd
