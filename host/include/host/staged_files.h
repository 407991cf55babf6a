// Files a run has made but not yet put in place (an output's temporary
// twin), in a fixed table that a signal handler may walk: on an interrupt
// the tool removes them before it ends.
#ifndef SVGFILTER_HOST_STAGED_FILES_H
#define SVGFILTER_HOST_STAGED_FILES_H

namespace host {

// Enters `path` in the table; the slot to free it with, or -1 when the table
// is full or the path too long (the file is then not removed on an interrupt).
int StageFile(const char* path);
// Frees a slot (after the file was renamed into place or removed).
void UnstageFile(int slot);
// Removes every file in the table. Async-signal-safe.
void RemoveStagedFiles();

// A table entry for one scope.
class StagedFile {
  public:
    explicit StagedFile(const char* path) : slot_(StageFile(path)) {}
    ~StagedFile() { UnstageFile(slot_); }
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

  private:
    int slot_;
};

}  // namespace host

#endif  // SVGFILTER_HOST_STAGED_FILES_H
