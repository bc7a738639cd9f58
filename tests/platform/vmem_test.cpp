/*
 * Walks an address range through reserve, commit, decommit and release, and checks that empty or
 * null ranges are refused.
 */
#include "platform/os/system/vmem.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(VirtualMemory, CommittedPagesAreZeroedAgainAfterDecommit) {
  const size_t page = plat::GetPageSize();
  ASSERT_GE(page, 4096u);
  const size_t size = 16 * page;
  auto* base = static_cast<unsigned char*>(plat::ReserveAddressRange(size));
  ASSERT_NE(base, nullptr);
  ASSERT_TRUE(plat::CommitRange(base + page, 2 * page));
  std::memset(base + page, 0xAB, 2 * page);
  ASSERT_TRUE(plat::DecommitRange(base + page, 2 * page));
  ASSERT_TRUE(plat::CommitRange(base + page, 2 * page));
  // Both bytes were 0xAB before the decommit. Offsets page and 3 * page - 1 are the first and last
  // of the two-page range, so zeros there show the old contents are gone at both ends.
  EXPECT_EQ(base[page], 0);
  EXPECT_EQ(base[3 * page - 1], 0);
  EXPECT_TRUE(plat::ReleaseAddressRange(base, size));
}

TEST(VirtualMemory, RefusesEmptyAndNullRanges) {
  EXPECT_EQ(plat::ReserveAddressRange(0), nullptr);
  EXPECT_FALSE(plat::CommitRange(nullptr, 4096));
  EXPECT_FALSE(plat::DecommitRange(nullptr, 4096));
  EXPECT_FALSE(plat::ReleaseAddressRange(nullptr, 4096));
}
