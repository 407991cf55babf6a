// The table of staged files as an interrupt finds it: every entry still
// made is undone, none that was taken back (by its slot or by its path),
// whatever the order entries come and go in and however many there are.
#include "platform/staged_files.h"
#include "platform/staged_outputs.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

bool Exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(StagedFiles, AnInterruptUndoesWhatIsStillStagedAndNothingElse) {
    char pattern[] = "/tmp/svgfilter-stagedXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    // More entries than the first chunks hold, taken back in turns: by slot,
    // by path, or left; claims among them, each with an earlier file aside.
    constexpr int kFiles = 300;
    std::set<std::string> kept;
    std::vector<int> claimsLeft;
    for (int i = 0; i < kFiles; ++i) {
        const std::string path = folder + "/f" + std::to_string(i);
        std::ofstream(path) << "new";
        const bool claim = i % 5 == 4;
        int slot = -1;
        if (claim) {
            std::ofstream(path + ".aside") << "earlier";
            slot = platform::StageClaim(path.c_str(), (path + ".aside").c_str());
        } else {
            slot = platform::StageFile(path.c_str());
        }
        ASSERT_GE(slot, 0);
        if (i % 3 == 0) {
            platform::UnstageFile(slot);
            kept.insert(path);
        } else if (i % 3 == 1 && !claim) {
            platform::UnstagePath(path.c_str());
            kept.insert(path);
        } else if (claim) {
            claimsLeft.push_back(slot);
        }
        // A file of a moment, as a write beside its name makes one: its slot
        // is taken again at once.
        platform::StagedFile moment((folder + "/moment").c_str());
    }
    // A path taken back twice frees nothing more.
    platform::UnstagePath((folder + "/f1").c_str());

    platform::RemoveStagedFiles();
    for (int i = 0; i < kFiles; ++i) {
        const std::string path = folder + "/f" + std::to_string(i);
        SCOPED_TRACE(path);
        if (kept.count(path) != 0) {
            EXPECT_EQ(ReadAll(path), "new");
        } else if (i % 5 == 4) {
            EXPECT_EQ(ReadAll(path), "earlier");
            EXPECT_FALSE(Exists(path + ".aside"));
        } else {
            EXPECT_FALSE(Exists(path));
        }
    }
    // The entries still made go, so that no later test finds them.
    for (int i = 0; i < kFiles; ++i) platform::UnstagePath((folder + "/f" + std::to_string(i)).c_str());
    for (int slot : claimsLeft) platform::UnstageFile(slot);
    std::system(("rm -rf " + folder).c_str());
}

// The list of files to remove stays linked when an entry in its middle is
// taken back: its successor points back past it, so that taking that one
// back too, then staging another in a freed slot, leaves a list that ends.
// Run in a child bounded by an alarm: a list that goes round would hold the
// table's lock for ever.
TEST(StagedFilesDeathTest, TakingBackNeighboursKeepsTheListWhole) {
    char pattern[] = "/tmp/svgfilter-stagedXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const auto path = [&](const char* name) { return folder + "/" + name; };
    for (const char* name : {"a", "b", "c", "d"}) std::ofstream(path(name)) << "new";
    EXPECT_EXIT(
        {
            ::alarm(10);
            // Entered at the list's head: c, b, a.
            for (const char* name : {"a", "b", "c"}) platform::StageFile(path(name).c_str());
            platform::UnstagePath(path("b").c_str());
            platform::UnstagePath(path("a").c_str());
            platform::StageFile(path("d").c_str());
            platform::UnstagePath(path("c").c_str());
            platform::RemoveStagedFiles();
            ::_exit(Exists(path("a")) && Exists(path("b")) && Exists(path("c")) && !Exists(path("d")) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    std::system(("rm -rf " + folder).c_str());
}

}  // namespace

namespace {

// While the program keeps notes, what a run puts in place is noted in the
// step that puts it there: outputs put in place together are files beside
// the result, the last made the result itself; an interrupt leaves them.
TEST(StagedFiles, WhatARunPutInPlaceIsNotedInTheSameStep) {
    char pattern[] = "/tmp/svgfilter-stagedXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const auto write = [](int fd, const char* text) {
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, text, std::strlen(text)), static_cast<ssize_t>(std::strlen(text)));
        ::close(fd);
    };
    // Not noted while no notes are kept.
    {
        platform::StagedOutputs outputs;
        write(outputs.Create(folder + "/unnoted.json"), "x");
        ASSERT_TRUE(outputs.PutInPlace());
    }
    EXPECT_EQ(platform::PlacedSoFar(), platform::Placed::kNothing);
    platform::KeepPlacedNotes(true);
    platform::StagedOutputs outputs;
    write(outputs.Create(folder + "/d-picture1.png"), "picture");
    write(outputs.Create(folder + "/d.json"), "description");
    EXPECT_EQ(platform::PlacedSoFar(), platform::Placed::kNothing);
    ASSERT_TRUE(outputs.PutInPlace());
    EXPECT_EQ(platform::PlacedSoFar(), platform::Placed::kResult);
    platform::RemoveStagedFiles();
    EXPECT_EQ(ReadAll(folder + "/d-picture1.png"), "picture");
    EXPECT_EQ(ReadAll(folder + "/d.json"), "description");
    // Files beside a result not yet in place; the notes go with the run.
    platform::KeepPlacedNotes(false);
    platform::KeepPlacedNotes(true);
    platform::NotePlaced((folder + "/d.css").c_str(), platform::Placed::kBeside);
    EXPECT_EQ(platform::PlacedSoFar(), platform::Placed::kBeside);
    platform::KeepPlacedNotes(false);
    EXPECT_EQ(platform::PlacedSoFar(), platform::Placed::kNothing);
    std::system(("rm -rf " + folder).c_str());
}

}  // namespace
