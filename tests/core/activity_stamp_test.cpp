#include "core/thread/ActivityStamp.h"

#include <gtest/gtest.h>

#include "platform/os/thread/sync.h"

TEST(ActivityStamp, IsRecentForTwentySecondsAfterTheFirstMark) {
  struct Reset {
    ~Reset() { plat::SetTickOffset(0); }
  } reset;
  // Any stamp an earlier test left has run out by now.
  plat::SetTickOffset(100000);
  EXPECT_FALSE(IsActivityStampRecent());

  MarkActivityStamp();
  plat::SetTickOffset(110000);
  MarkActivityStamp();  // kept: the first stamp counts
  EXPECT_TRUE(IsActivityStampRecent());
  plat::SetTickOffset(119000);
  EXPECT_TRUE(IsActivityStampRecent());
  plat::SetTickOffset(120000);
  EXPECT_FALSE(IsActivityStampRecent());
  plat::SetTickOffset(100000);
  EXPECT_FALSE(IsActivityStampRecent()) << "cleared, not merely old";

  MarkActivityStamp();
  EXPECT_TRUE(IsActivityStampRecent());
}
