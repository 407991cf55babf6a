// Settings: the file format, the lookup rules shared by both stores, and
// which store is in force.
#include "platform/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ini_settings_store.h"
#include "platform/memory_settings_store.h"

namespace {

using platform::SettingsStatus;

// The key every test reads; in C++ each backslash pair is one character, so it matches the section
// headers written into the files below.
constexpr const char* kKey = "SOFTWARE\\Tavix\\SVGFont";

// Writes in binary mode so "\r\n" line ends reach the file as given. An existing file of the same
// name is overwritten, which lets one name such as "check.ini" serve several cases in turn.
std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// What one read gave: the status, the size the store reported back, and the bytes only when the
// status is kOk.
struct Value {
    SettingsStatus status;
    uint32_t size;
    std::string bytes;
};

// `capacity` goes in as the size the store may fill and comes back as the size written or needed.
// It must stay within the 16-byte buffer. Text values come back with their terminating NUL, so "1"
// reads as two bytes.
Value Read(platform::SettingsStore& store, std::string_view key, std::string_view name,
           uint32_t capacity = 4) {
    char buffer[16] = {};
    uint32_t size = capacity;
    const SettingsStatus status = store.ReadValue(key, name, buffer, &size);
    return {status, size, status == SettingsStatus::kOk ? std::string(buffer, size) : std::string()};
}

// Editors save UTF-8 with a byte-order mark: the file reads as without it.
TEST(IniSettingsStore, AByteOrderMarkStartsNoLine) {
    // The file opens with the three UTF-8 byte-order-mark bytes and uses CRLF line ends. The read
    // still finds the value, so both are dropped before the section header is matched.
    platform::IniSettingsStore store(
        WriteFile("marked.ini", "\xEF\xBB\xBF[SOFTWARE\\Tavix\\SVGFont]\r\nShorthand=1\r\n"));
    EXPECT_EQ(Read(store, kKey, "Shorthand").bytes, std::string("1\0", 2));
}

TEST(IniSettingsStore, ReadsTheValueForms) {
    // One section holding each value form, a line with no '=', and a second section repeating a
    // name.
    platform::IniSettingsStore store(WriteFile("forms.ini",
                                               "; settings\r\n"
                                               "[SOFTWARE\\Tavix\\SVGFont]\r\n"
                                               "Shorthand=1\r\n"
                                               "Spaced = \" a b \"\n"
                                               "Number=dword:0000000a\n"
                                               "Raw=hex:31, 00,ff\n"
                                               "Broken=dword:xyz\n"
                                               "no equals sign here\n"
                                               "[Other]\n"
                                               "Shorthand=0\n"));
    EXPECT_EQ(Read(store, kKey, "Shorthand").bytes, std::string("1\0", 2));
    // A capacity of 16 is needed because " a b " plus its NUL is 6 bytes, more than the default 4.
    // The quotes keep the inner blanks, while the blanks around '=' are dropped.
    EXPECT_EQ(Read(store, kKey, "Spaced", 16).bytes, std::string(" a b \0", 6));
    // dword:0000000a is 10, stored as four little-endian bytes.
    EXPECT_EQ(Read(store, kKey, "Number").bytes, std::string("\x0a\0\0\0", 4));
    // The hex list gives the bytes 0x31, 0x00, 0xff; the blank after a comma does not matter.
    EXPECT_EQ(Read(store, kKey, "Raw").bytes, std::string("1\0\xff", 3));
    // A dword that does not parse is not stored, so it reads as absent rather than as an error.
    EXPECT_EQ(Read(store, kKey, "Broken").status, SettingsStatus::kNotFound);
    // The same name in another section is a separate value.
    EXPECT_EQ(Read(store, "Other", "Shorthand").bytes, std::string("0\0", 2));
}

TEST(IniSettingsStore, KeysAndNamesIgnoreCase) {
    platform::IniSettingsStore store(WriteFile("case.ini", "[software\\tavix\\svgfont]\nSHORTHAND=1\n"));
    EXPECT_EQ(Read(store, kKey, "Shorthand").status, SettingsStatus::kOk);
    EXPECT_TRUE(store.HasKey(kKey));
    // HasKey matches a key that is a whole leading part of a section name, ending at a backslash.
    // Half a component, as in the next line, or a deeper key does not match.
    EXPECT_TRUE(store.HasKey("Software\\Tavix")) << "a key holding sub-keys exists";
    EXPECT_FALSE(store.HasKey("Software\\Tav"));
    EXPECT_FALSE(store.HasKey("Software\\Tavix\\SVGFont\\Deeper"));
}

TEST(IniSettingsStore, TooSmallBufferAndMissingThings) {
    platform::IniSettingsStore store(WriteFile("sizes.ini", "[SOFTWARE\\Tavix\\SVGFont]\nShorthand=12345\n"));
    const Value tooLong = Read(store, kKey, "Shorthand", 4);
    EXPECT_EQ(tooLong.status, SettingsStatus::kMoreData);
    // "12345" plus its NUL needs 6 bytes; with room for 4 the store reports kMoreData and the 6 it
    // needs.
    EXPECT_EQ(tooLong.size, 6u) << "the size the value needs";
    EXPECT_EQ(Read(store, kKey, "Missing").status, SettingsStatus::kNotFound);
    EXPECT_EQ(Read(store, "SOFTWARE\\Nobody", "Shorthand").status, SettingsStatus::kNotFound);

    // A missing file makes an empty store, not a failure.
    platform::IniSettingsStore absent(testing::TempDir() + "no-such-settings.ini");
    EXPECT_FALSE(absent.HasKey(kKey));
    EXPECT_EQ(Read(absent, kKey, "Shorthand").status, SettingsStatus::kNotFound);
}

// What the check of a file tells of it: a file that is not there or no
// file, or the first of its lines that do not read, with the values that do.
TEST(IniSettingsStore, ACheckTellsWhatWasNotRead) {
    const struct {
        std::string text;
        size_t values, faults, firstFault;
        std::string firstCause;
    } cases[] = {
        {"; settings\n[SOFTWARE\\Tavix\\SVGFont]\nShorthand=1\n\n# end\n", 1, 0, 0, ""},
        // A section cut short: its values are not read, nor told again.
        {"[SOFTWARE\\Tavix\\SVGFont\nShorthand=1\nOther=2\n", 0, 1, 1, "a section name without its closing \"]\""},
        {"[A]\nx=1\n[B\ny=2\n[C]\nz=3\n", 2, 1, 3, "a section name without its closing \"]\""},
        {"Shorthand=1\n[A]\n", 0, 1, 1, "a value before any section"},
        {"[A]\nCount=dword:zz\nx=1\n", 1, 1, 2, "a value that does not read"},
        {std::string("\x89\x01\xfe\n\x00\x13[\n", 9) + "junk\n", 0, 3, 1,
         "a line that is no section, value or comment"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const platform::SettingsFileCheck check = platform::CheckSettingsFile(WriteFile("check.ini", c.text));
        // A regular file that reads at all has no problem, however many of its lines fail.
        EXPECT_EQ(check.problem, "");
        EXPECT_EQ(check.values, c.values);
        EXPECT_EQ(check.faults, c.faults);
        EXPECT_EQ(check.firstFault, c.firstFault);
        EXPECT_EQ(check.firstCause, c.firstCause);
    }
    EXPECT_EQ(platform::CheckSettingsFile(testing::TempDir() + "no-such.ini").problem, "no such file or directory");
    EXPECT_EQ(platform::CheckSettingsFile(testing::TempDir()).problem, "it is a folder");
}

// A settings path that names no regular file, or one far larger than any
// settings file, is told and read as no keys: a FIFO without a writer must
// not hold the process, nor a device be read without end (the alarm ends a
// test that would wait).
TEST(IniSettingsStore, NoRegularFileIsToldWithoutWaiting) {
    // Unlinking first keeps a FIFO left by an interrupted run from making mkfifo fail.
    const std::string fifo = testing::TempDir() + "settings-fifo.ini";
    ::unlink(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // 2 << 20 is 2 MiB of ';' comment characters, past the 1 MB limit.
    const std::string large = WriteFile("large.ini", "[SOFTWARE\\Tavix\\SVGFont]\n" + std::string(2 << 20, ';'));
    const struct {
        std::string path;
        std::string problem;
        bool missing;
    } cases[] = {
        {fifo, "it is not a regular file", false},
        {"/dev/zero", "it is not a regular file", false},
        {large, "it is larger than the 1 MB a settings file may take", false},
        {testing::TempDir() + "no-such.ini", "no such file or directory", true},
    };
    ::alarm(30);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const platform::SettingsFileCheck check = platform::CheckSettingsFile(c.path);
        EXPECT_EQ(check.problem, c.problem);
        EXPECT_EQ(check.missing, c.missing);
        // The store built on the same path must read nothing either.
        platform::IniSettingsStore store(c.path);
        EXPECT_FALSE(store.HasKey(kKey));
        EXPECT_EQ(Read(store, kKey, "Shorthand").status, SettingsStatus::kNotFound);
    }
    ::alarm(0);
    ::unlink(fifo.c_str());
    ::unlink(large.c_str());
}

TEST(MemorySettingsStore, RecordsEveryRead) {
    platform::MemorySettingsStore store;
    store.SetText(kKey, "Shorthand", "1");
    store.SetNumber(kKey, "Count", 258);
    EXPECT_EQ(Read(store, kKey, "Shorthand").bytes, std::string("1\0", 2));
    // 258 is 0x0102, stored as the little-endian bytes 02 01 00 00.
    EXPECT_EQ(Read(store, kKey, "Count").bytes, std::string("\x02\x01\0\0", 4));
    EXPECT_EQ(Read(store, kKey, "Nothing").status, SettingsStatus::kNotFound);
    // Each read is logged in order, failed ones too, so the third entry is the "Nothing" read.
    ASSERT_EQ(store.Reads().size(), 3u);
    EXPECT_EQ(store.Reads()[2].name, "Nothing");
    EXPECT_EQ(store.Reads()[2].status, SettingsStatus::kNotFound);
}

// Saves the three variables that decide the settings path and restores them after each test,
// unsetting those that were unset. TearDown also clears any store a test set, so later tests read
// files again.
class SettingsInForce : public testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {platform::kSettingsPathVariable, "XDG_CONFIG_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name, value->c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
        platform::SetSettingsStore(nullptr);
    }
    // Each name paired with its saved value; nullopt means the variable was unset.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// Each variable set here outranks the ones before it: the settings variable, then XDG_CONFIG_HOME,
// then HOME with ".config" added.
TEST_F(SettingsInForce, PathComesFromTheEnvironment) {
    setenv("HOME", "/home/someone", 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv(platform::kSettingsPathVariable);
    EXPECT_EQ(platform::DefaultSettingsPath(), "/home/someone/.config/svgfilter/settings.ini");
    setenv("XDG_CONFIG_HOME", "/xdg", 1);
    EXPECT_EQ(platform::DefaultSettingsPath(), "/xdg/svgfilter/settings.ini");
    setenv(platform::kSettingsPathVariable, "/etc/svgfilter.ini", 1);
    EXPECT_EQ(platform::DefaultSettingsPath(), "/etc/svgfilter.ini");
}

TEST_F(SettingsInForce, FileNamedByTheEnvironmentUnlessAStoreIsSet) {
    setenv(platform::kSettingsPathVariable,
           WriteFile("in-force.ini", "[SOFTWARE\\Tavix\\SVGFont]\nShorthand=1\n").c_str(), 1);
    EXPECT_EQ(Read(platform::CurrentSettings(), kKey, "Shorthand").bytes, std::string("1\0", 2));

    platform::MemorySettingsStore memory;
    // A set store replaces the file entirely: the name the file has is not found, and the memory
    // store logs the one read.
    platform::SetSettingsStore(&memory);
    EXPECT_EQ(Read(platform::CurrentSettings(), kKey, "Shorthand").status, SettingsStatus::kNotFound);
    EXPECT_EQ(memory.Reads().size(), 1u);

    platform::SetSettingsStore(nullptr);
    // After the store is cleared, the path is taken from the environment again, so the new file is
    // read.
    setenv(platform::kSettingsPathVariable,
           WriteFile("changed.ini", "[SOFTWARE\\Tavix\\SVGFont]\nShorthand=0\n").c_str(), 1);
    EXPECT_EQ(Read(platform::CurrentSettings(), kKey, "Shorthand").bytes, std::string("0\0", 2))
        << "a changed environment takes effect";
}

}  // namespace
