/*
 * Checks that a lock can be entered again by the thread that holds it, and that events release
 * waits as constructed or set.
 */
#include "core/objects/SyncObj.h"

#include <gtest/gtest.h>

#include <memory>

TEST(CCritSec, NestedEnterOnOneThreadDoesNotBlock) {
  CCritSec cs;
  EXPECT_TRUE(cs.IsInitialized());
  cs.Enter();
  cs.Enter();
  cs.Leave();
  cs.Leave();
}

TEST(CEventObj, AutoResetInitiallySetSatisfiesExactlyOneWait) {
  CEventObj ev(nullptr, true, false);
  ASSERT_TRUE(ev.IsValid());
  EXPECT_EQ(ev.Wait(0), plat::WAIT_OBJECT_0);
  // The first wait used up the signal, so this one times out.
  EXPECT_EQ(ev.Wait(0), plat::WAIT_TIMEOUT);
}

TEST(CEventObj, DeletesThroughTheBase) {
  std::unique_ptr<CSyncObj> obj = std::make_unique<CEventObj>(L"x", false, true);
  auto* ev = static_cast<CEventObj*>(obj.get());
  EXPECT_TRUE(ev->Set());
  EXPECT_EQ(ev->Wait(0), plat::WAIT_OBJECT_0);
}
