// Files a run has made but not yet put in place (an output's temporary
// twin, an image file claimed for an export, a folder made for them), in a
// table that a signal handler may walk: on an interrupt the tool undoes them
// before it ends.
//
// The table is one for the whole process: a module loaded into the tool
// carries its own copy of this library, and that copy enters its files in
// the tool's table (which the tool offers by name) when there is one.
#ifndef PLATFORM_STAGED_FILES_H
#define PLATFORM_STAGED_FILES_H

#include <signal.h>

#include <string>

namespace platform {

// Each returns the slot to free the entry with, or -1 when the path is too
// long or no memory is left for the table (the file is then not undone on
// an interrupt).
//
// A file of the run's own: removed on an interrupt.
int StageFile(const char* path);
// An output path claimed by the run: on an interrupt what stands there is
// removed and, when `aside` is not empty, the earlier file moved to `aside`
// is put back in its place.
int StageClaim(const char* path, const char* aside);
// A folder the run made: removed on an interrupt, after the files, when it
// is then empty.
int StageFolder(const char* path);
// Frees a slot (after the file was put in place or undone).
void UnstageFile(int slot);
// Frees the StageFile entries of a path.
void UnstagePath(const char* path);

// Undoes every entry: the files and claims first, then the folders.
// Async-signal-safe.
void RemoveStagedFiles();

// What a run has put in place for good, the earlier files it replaced gone:
// an interrupt leaves them and tells of them. Noted only while the program
// that tells of an interrupt keeps notes, so that a host exporting for ever
// keeps no list of its files.
enum class Placed : int {
    kNothing = 0,
    kBeside = 1,  // files beside the run's result (a style sheet, image files, picture copies)
    kResult = 2,  // the result itself (the document, the description): the run is complete
};
// On: files put in place are noted from now on. Off: the notes go.
void KeepPlacedNotes(bool keep);
// Notes a file put in place; called with signals held, in the step that
// renames it or drops its earlier file, so that an interrupt finds the file
// and its note together.
void NotePlaced(const char* path, Placed what);
// The most the run has put in place so far. Async-signal-safe.
Placed PlacedSoFar();

// Keeps the calling thread's signals waiting for the scope, so that a file
// is made and entered, or a step and its entry changed, as one.
class SignalsHeld {
  public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t previous_;
};

// Creates an empty file beside `path` under a name of its own (path followed
// by ".partXXXXXX", its name cut to leave room for them) and enters it in the table before an interrupt can come.
// The file is to replace `path`: when a regular file stands there, it gets
// that file's mode and owners (as far as the process may give them), and a
// file without write permission (for anyone, or for this process) is
// refused with EACCES; otherwise it gets the mode a file made by open would.
// The open descriptor, or -1 (errno tells why); *name gets its name and
// *slot its entry.
int CreateStagedBeside(const std::string& path, std::string* name, int* slot);

// A table entry for one scope.
class StagedFile {
  public:
    explicit StagedFile(int slot) : slot_(slot) {}
    explicit StagedFile(const char* path) : slot_(StageFile(path)) {}
    ~StagedFile() { UnstageFile(slot_); }
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

  private:
    int slot_;
};

}  // namespace platform

#endif  // PLATFORM_STAGED_FILES_H
