// The files a run has read, known by their identity, so that an output that
// would replace one of them is refused before anything is written: the
// document's linked style sheets and DTDs, the documents its `use` elements
// name, its pictures, the dictionaries and fonts it was read with. Every
// file opened for reading through OpenRegularFile is noted while notes are
// kept.
//
// One list for the process: a module loaded into the program carries its own
// copy of this library, and that copy notes into the program's list, which
// the program offers by name.
#ifndef PLATFORM_FILES_READ_H
#define PLATFORM_FILES_READ_H

#include <string>

#include "platform/file_identity.h"

namespace platform {

// On: files opened for reading are noted from now on. Off: the notes go.
void KeepReadNotes(bool keep);
// Notes the file open on the descriptor, under the name it was opened by.
void NoteFileRead(int descriptor, const char* path);
// The name the file of that identity was first read by; empty when it was
// not read since notes were kept.
std::string ReadAs(const FileIdentity& identity);

}  // namespace platform

#endif  // PLATFORM_FILES_READ_H
