// Dictionary files through the stream manager, and their writer.
#include "dictionary_files.h"

#include <cctype>
#include <string>

#include "markup/local_file_stream.h"
#include "markup/parser/stream_manager.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace markup::detail {

namespace {

// The buffer size used for both the read and the write opens.
constexpr std::int32_t kFileBuffer = 4096;

// A file whose reads would wait is told so, not as a damaged one.
void ShowReadFailure(const String& fileName, ReturnCodeEnum status) {
    if (status == kErr_StreamWouldWait) {
        std::string text = platform::kReadWouldWaitCause;
        // The cause text becomes a sentence: only its first letter is raised, and a period is
        // appended.
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        platform::ShowMessage(platform::MessageKind::Error, fileName.Text(), text + ".");
        return;
    }
    String text;
    text.LoadString(kStr_DictionaryReadFailed);
    platform::ShowMessage(platform::MessageKind::Error, fileName.Text(), text.Text());
}

}  // namespace

ReturnCodeEnum ReadDictionaryFile(const String& fileName,
                                  const std::function<ReturnCodeEnum(InStream&)>& read) {
    StreamManager& manager = StreamManager::Instance();
    ReturnCodeEnum status = kErr_None;
    ManagedStream stream(manager, manager.OpenStream(fileName, status));
    if (status != kErr_None) return status;
    // OpenStream reports failure through status, so a null stream with a good status is treated as
    // memory exhaustion.
    if (!stream.Get()) return kErr_OutOfMemory;
    status = stream.Get()->Open(kFileBuffer, kStreamRead);
    if (status != kErr_None) return status;
    status = read(*stream.Get());
    if (status != kErr_None) {
        ShowReadFailure(fileName, status);
        return status;
    }
    // Close is called only after a good read; on the failing paths the stream is left to the
    // wrapper.
    stream.Get()->Close();
    return kErr_None;
}

ReturnCodeEnum WriteDictionaryFile(const String& fileName,
                                   const std::function<ReturnCodeEnum(OutStream&)>& write) {
    ReturnCodeEnum status = kErr_None;
    LocalFileStream* file = LocalFileStream::Create(fileName, status);
    if (!file) return status;
    Stream* stream = file;
    status = file->Open(kFileBuffer, kStreamWrite);
    // A failed open skips the write, yet the file is still closed and deleted below.
    if (status == kErr_None) status = write(*file);
    // The stream opens without truncating; a shorter dictionary must not
    // keep the tail of a longer one.
    if (status == kErr_None && file->UpdateLength() > static_cast<std::int32_t>(file->WritePosition())) {
        status = file->SetLength(file->WritePosition());
    }
    const ReturnCodeEnum closed = Stream::CloseAndDelete(&stream);
    // The first failure of the open, the write or the truncation wins; otherwise the close's
    // status is answered.
    return status != kErr_None ? status : closed;
}

}  // namespace markup::detail
