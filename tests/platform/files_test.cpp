// The system file service: temporary parts beside their document that never
// outlive their objects, named files, borrowed descriptors, and failing
// writes.

// Large-file offsets and directory entries on 32-bit builds too.
#define _FILE_OFFSET_BITS 64
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/file_object.h"
#include "platform/files_read.h"
#include "platform/inflating_file.h"
#include "platform/scripted_files.h"

namespace {

// A fresh temporary folder set as $TMPDIR for the test's duration.
class TempFolder {
  public:
    TempFolder() {
        char pattern[] = "/tmp/svgfilter-filesXXXXXX";
        path_ = ::mkdtemp(pattern);
        const char* old = std::getenv("TMPDIR");
        if (old != nullptr) old_ = old;
        hadOld_ = old != nullptr;
        ::setenv("TMPDIR", path_.c_str(), 1);
    }
    ~TempFolder() {
        for (const auto& name : Entries()) ::unlink((path_ + "/" + name).c_str());
        ::rmdir(path_.c_str());
        if (hadOld_) {
            ::setenv("TMPDIR", old_.c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        if (DIR* dir = ::opendir(path_.c_str())) {
            while (dirent* entry = ::readdir(dir)) {
                std::string name = entry->d_name;
                if (name != "." && name != "..") names.push_back(name);
            }
            ::closedir(dir);
        }
        return names;
    }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
    std::string old_;
    bool hadOld_ = false;
};

std::string ReadAll(platform::File& file) {
    std::string text;
    EXPECT_TRUE(file.Rewind());
    char buffer[7];
    for (std::ptrdiff_t got; (got = file.Read(buffer, sizeof buffer)) > 0;) text.append(buffer, got);
    return text;
}

// A part is made in its document's folder, which the output needs anyway,
// never in $TMPDIR, and has no name there: nothing of it can stay behind.
TEST(SystemFiles, TemporaryPartHasNoNameBesideItsDocument) {
    TempFolder folder;
    ::setenv("TMPDIR", (folder.Path() + "/missing").c_str(), 1);
    {
        auto part = platform::SystemFiles().CreateTemporary(folder.Path() + "/drawing.svg");
        ASSERT_NE(part, nullptr);
        EXPECT_TRUE(folder.Entries().empty()) << folder.Entries().front();
        EXPECT_TRUE(part->Write("hello "));
        EXPECT_TRUE(part->Write(std::string(100000, 'x')));
        uint64_t length = 0;
        ASSERT_TRUE(part->Length(length));
        EXPECT_EQ(length, 100006u);
        std::string back = ReadAll(*part);
        EXPECT_EQ(back.substr(0, 6), "hello ");
        EXPECT_EQ(back.size(), 100006u);
    }
    EXPECT_TRUE(folder.Entries().empty());
}

TEST(SystemFiles, TemporaryPartBesideAMissingFolderIsRefused) {
    TempFolder folder;
    platform::FileService& files = platform::SystemFiles();
    EXPECT_EQ(files.CreateTemporary(folder.Path() + "/missing/drawing.svg"), nullptr);
    EXPECT_EQ(files.LastFailure(), platform::FileCause::fileNotFound);
}

TEST(SystemFiles, NamedFileIsEmptiedAndStays) {
    TempFolder folder;
    std::string path = folder.Path() + "/sheet.css";
    for (const char* text : {"a long first text", "short"}) {
        auto file = platform::SystemFiles().CreateNamed(path);
        ASSERT_NE(file, nullptr);
        EXPECT_TRUE(file->Write(text));
    }
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 5);
    EXPECT_TRUE(platform::SystemFiles().Remove(path));
    EXPECT_FALSE(platform::SystemFiles().Remove(path));
    EXPECT_EQ(platform::SystemFiles().CreateNamed(folder.Path() + "/no/such/dir.css"), nullptr);
}

// An output made beside its final name takes that name only over a regular
// file; a pipe or a folder there stays.
TEST(SystemFiles, BesideFilesReplaceOnlyRegularFiles) {
    TempFolder folder;
    platform::FileService& files = platform::SystemFiles();
    const std::string sheet = folder.Path() + "/sheet.css";
    const std::string pipe = folder.Path() + "/pipe.css";
    std::ofstream(sheet) << "earlier";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(files.KindOf(sheet), platform::PathKind::kRegular);
    EXPECT_EQ(files.KindOf(pipe), platform::PathKind::kOther);
    EXPECT_EQ(files.KindOf(folder.Path()), platform::PathKind::kFolder);
    EXPECT_EQ(files.KindOf(folder.Path() + "/none"), platform::PathKind::kNone);

    std::string made;
    {
        auto file = files.CreateBeside(sheet);
        ASSERT_NE(file, nullptr);
        made = file->Path();
        EXPECT_EQ(made.rfind(sheet + ".part", 0), 0u) << made;
        EXPECT_TRUE(file->Write("new"));
    }
    EXPECT_FALSE(files.Rename(made, pipe));
    EXPECT_EQ(files.LastFailure(), platform::FileCause::accessDenied);
    EXPECT_FALSE(files.Rename(made, folder.Path()));
    ASSERT_TRUE(files.Rename(made, sheet));
    std::ifstream in(sheet);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "new");
    EXPECT_EQ(files.CreateBeside(folder.Path() + "/no/such/x.css"), nullptr);
    EXPECT_EQ(files.LastFailure(), platform::FileCause::fileNotFound);

    const std::string sub = folder.Path() + "/sub";
    EXPECT_EQ(files.CreateFolder(sub), platform::FolderResult::kCreated);
    std::ofstream(sub + "/f") << "x";
    EXPECT_FALSE(files.RemoveFolder(sub)) << "a folder that holds a file stays";
    EXPECT_TRUE(files.Remove(sub + "/f"));
    EXPECT_TRUE(files.RemoveFolder(sub));
}

TEST(SystemFiles, BorrowedDescriptorIsNeverClosed) {
    TempFolder folder;
    std::string path = folder.Path() + "/doc.svg";
    int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(descriptor, 0);
    {
        auto file = platform::SystemFiles().AttachDescriptor(descriptor);
        ASSERT_NE(file, nullptr);
        EXPECT_TRUE(file->Write("<svg/>"));
    }
    EXPECT_EQ(::write(descriptor, "\n", 1), 1) << "the descriptor must stay open";
    ::close(descriptor);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 7);
    EXPECT_EQ(platform::SystemFiles().AttachDescriptor(-1), nullptr);
}

TEST(SystemFiles, WriteToFullDeviceFailsAndStaysFailed) {
    int descriptor = ::open("/dev/full", O_WRONLY);
    if (descriptor < 0) GTEST_SKIP() << "no /dev/full";
    auto file = platform::SystemFiles().AttachDescriptor(descriptor);
    EXPECT_EQ(file->FailureCause(), platform::FileCause::none);
    file->Write(std::string(70000, 'x'));  // larger than the buffer: reaches the device
    EXPECT_TRUE(file->Failed());
    EXPECT_EQ(file->FailureCause(), platform::FileCause::diskFull);
    EXPECT_FALSE(file->Write("x"));
    EXPECT_FALSE(file->Flush());
    file.reset();
    ::close(descriptor);
}

// A file read on a document's behalf is opened without blocking and only
// as a regular file: a FIFO with no writer, a device or a folder is refused
// at once, and a regular file's descriptor stays non-blocking.
TEST(SystemFiles, OnlyRegularFilesOpenForReadingAndNoneBlocks) {
    TempFolder folder;
    const std::string file = folder.Path() + "/sheet.css";
    const std::string fifo = folder.Path() + "/pipe.css";
    std::ofstream(file) << "a{}";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    using platform::ReadOpenProblem;
    const struct {
        std::string path;
        ReadOpenProblem problem;
        int error;
    } cases[] = {
        {file, ReadOpenProblem::kNone, 0},
        {fifo, ReadOpenProblem::kNotRegular, 0},
        {"/dev/null", ReadOpenProblem::kNotRegular, 0},
        {folder.Path(), ReadOpenProblem::kFolder, EISDIR},
        {folder.Path() + "/none", ReadOpenProblem::kSystem, ENOENT},
    };
    // An open that waited for the FIFO's writer would never end: the alarm
    // ends the test instead, as a failure.
    ::alarm(60);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ReadOpenProblem problem = ReadOpenProblem::kSystem;
        errno = 0;
        const int descriptor = platform::OpenRegularFile(c.path.c_str(), &problem);
        const int error = errno;
        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(descriptor >= 0, c.problem == ReadOpenProblem::kNone);
        if (c.error != 0) {
            EXPECT_EQ(error, c.error);
        }
        if (descriptor >= 0) {
            // Kept, so that a regular file whose reads wait fails them.
            EXPECT_NE(::fcntl(descriptor, F_GETFL) & O_NONBLOCK, 0);
            ::close(descriptor);
        }
        platform::FileObject object;
        const platform::FileCause cause = object.Open(c.path.c_str(), platform::kFileRead);
        EXPECT_EQ(cause == platform::FileCause::none, c.problem == ReadOpenProblem::kNone);
        if (c.problem == ReadOpenProblem::kNotRegular) {
            EXPECT_EQ(cause, platform::FileCause::invalidFile);
        }
    }
    std::string bytes;
    EXPECT_TRUE(platform::ReadRegularFile(file, bytes));
    EXPECT_EQ(bytes, "a{}");
    EXPECT_FALSE(platform::ReadRegularFile(fifo, bytes));
    // A bound: a file past it is not read (nothing of it is kept), one at it is.
    ReadOpenProblem problem = ReadOpenProblem::kNone;
    EXPECT_FALSE(platform::ReadRegularFile(file, bytes, &problem, 2));
    EXPECT_EQ(problem, ReadOpenProblem::kTooLarge);
    EXPECT_EQ(bytes, "");
    EXPECT_TRUE(platform::ReadRegularFile(file, bytes, &problem, 3));
    EXPECT_EQ(problem, ReadOpenProblem::kNone);
    EXPECT_EQ(bytes, "a{}");
    EXPECT_FALSE(platform::IsGzipFile(fifo.c_str()));
    platform::InflatingFile inflating;
    EXPECT_FALSE(inflating.Open(fifo.c_str()));
    ::alarm(0);
}

#ifdef SVGFILTER_WAITING_READS

// A regular file whose reads wait (the kernel's /proc/kmsg; here one the
// test library linked into this program makes so, which ends the program
// on a blocking read) is a file that cannot be read, by every reader of
// the files a document names: told as such, never waited on.
TEST(SystemFiles, AFileWhoseReadsWaitIsNotRead) {
    TempFolder folder;
    const std::string file = folder.Path() + "/waits";
    std::ofstream(file) << "";
    ASSERT_EQ(::setenv("SVGFILTER_TEST_WAITING_FILES", file.c_str(), 1), 0);
    std::string bytes;
    platform::ReadOpenProblem problem = platform::ReadOpenProblem::kNone;
    EXPECT_FALSE(platform::ReadRegularFile(file, bytes, &problem));
    EXPECT_EQ(problem, platform::ReadOpenProblem::kWouldWait);

    platform::FileObject object;
    ASSERT_EQ(object.Open(file.c_str(), platform::kFileRead), platform::FileCause::none);
    char chunk[16];
    std::uint32_t got = 1;
    EXPECT_EQ(object.Read(chunk, sizeof chunk, got), platform::FileCause::wouldWait);
    EXPECT_EQ(got, 0u);

    const int descriptor = platform::OpenRegularFile(file.c_str());
    ASSERT_GE(descriptor, 0);
    errno = 0;
    EXPECT_EQ(platform::ReadSome(descriptor, chunk, sizeof chunk), -1);
    EXPECT_EQ(errno, EAGAIN);
    ::close(descriptor);
    EXPECT_FALSE(platform::IsGzipFile(file.c_str()));
    ::unsetenv("SVGFILTER_TEST_WAITING_FILES");
}

#endif

TEST(ScriptedFiles, FailsOnDemandAndCountsLiveParts) {
    platform::ScriptedFiles files;
    files.FailTemporary(2);
    auto first = files.CreateTemporary("/x.svg");
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(files.CreateTemporary("/x.svg"), nullptr);
    EXPECT_EQ(files.LiveTemporaries(), 1);
    files.FailWrite(2);
    EXPECT_TRUE(first->Write("ab"));
    EXPECT_FALSE(first->Write("cd"));
    EXPECT_FALSE(first->Write("ef"));
    EXPECT_TRUE(first->Failed());
    first.reset();
    EXPECT_EQ(files.LiveTemporaries(), 0);

    auto named = files.CreateNamed("/x.css");
    named->Write("rule");
    named.reset();
    EXPECT_EQ(files.NamedContent("/x.css"), "rule");
    EXPECT_TRUE(files.Remove("/x.css"));
    EXPECT_FALSE(files.NamedExists("/x.css"));
}

}  // namespace

// While notes are kept, each file opened for reading is known by its
// identity under the name it was first read by, whatever name (a link) an
// output later gives it; none before notes are kept or after they end.
TEST(SystemFiles, FilesReadAreKnownByIdentityWhileNotesAreKept) {
    TempFolder folder;
    const std::string sheet = folder.Path() + "/sheet.css", other = folder.Path() + "/other.css";
    const std::string link = folder.Path() + "/link.css";
    std::ofstream(sheet) << "a{}";
    std::ofstream(other) << "b{}";
    ASSERT_EQ(::symlink(sheet.c_str(), link.c_str()), 0);
    const auto identity = [](const std::string& path) {
        platform::FileIdentity id;
        EXPECT_TRUE(platform::IdentityOf(path, id)) << path;
        return id;
    };
    std::string bytes;
    ASSERT_TRUE(platform::ReadRegularFile(other, bytes));
    platform::KeepReadNotes(true);
    ASSERT_TRUE(platform::ReadRegularFile(sheet, bytes));
    ASSERT_TRUE(platform::ReadRegularFile(link, bytes));
    EXPECT_EQ(platform::ReadAs(identity(link)), sheet);
    EXPECT_EQ(platform::ReadAs(identity(other)), "");
    platform::KeepReadNotes(false);
    EXPECT_EQ(platform::ReadAs(identity(sheet)), "");
    ::unlink(link.c_str());
}
