// A file grown to the size limit is told as such for the failure it caused
// only: a later failure of the same run is told with its own cause.
#include <gtest/gtest.h>

#include "host/file_checks.h"

namespace {

TEST(FileSizeLimit, IsTakenForOneFailure) {
    EXPECT_FALSE(host::TakeFileSizeLimitReached());
    host::NoteFileSizeLimitReached();
    EXPECT_TRUE(host::TakeFileSizeLimitReached());
    EXPECT_FALSE(host::TakeFileSizeLimitReached());
}

}  // namespace
