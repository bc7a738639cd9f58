/*
 * Checks CItfEnum, a snapshot of a container that holds its own references to the items. It
 * remembers the container's change counter at the time it was taken, and comparing the two tells
 * whether it is still current. The tests empty, touch or release the source and then look at the
 * snapshot, the reference counts and the number of living items.
 */
#include "core/objects/ItfEnum.h"

#include <gtest/gtest.h>

#include "support/itf_items.h"

namespace {

// The caller owns the result; its items are held by the container alone.
CItfContainer* MakeContainer(int n) {
  auto* c = new CItfContainer;
  c->Unlock(ITF_LOCK_EXCLUSIVE);
  for (int i = 0; i < n; ++i) {
    CTestItem* item = CTestItem::Make(i);
    c->Add(item);
    item->Release();
  }
  return c;
}

// A null source gives an empty snapshot. The hold from construction is dropped here, as for the
// container.
CItfEnum* MakeEnum(CItfContainer* source) {
  auto* e = new CItfEnum(source);
  e->Unlock(ITF_LOCK_EXCLUSIVE);
  return e;
}

}  // namespace

TEST(CItfEnum, KeepsItsItemsAliveAfterTheContainerIsEmptied) {
  CItfContainer* c = MakeContainer(3);
  CItfEnum* e = MakeEnum(c);
  EXPECT_STREQ(e->GetClassName(), L"CItfEnum");
  EXPECT_EQ(e->GetSourceChangeCount(), c->GetChangeCount());
  c->RemoveAll();
  EXPECT_FALSE(e->IsUpToDate(c));
  // The source is destroyed as well, so the three living items hang on the snapshot's references.
  c->Release();
  ASSERT_EQ(e->GetCount(), 3);
  EXPECT_EQ(CTestItem::s_alive.load(), 3);
  CItfBase* item = e->GetAt(2, ITF_LOCK_SHARED, 0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(static_cast<CTestItem*>(item)->m_value, 2);
  item->Unlock(ITF_LOCK_SHARED);
  item->Release();
  EXPECT_EQ(e->GetAt(3, ITF_LOCK_NONE, 0), nullptr);
  e->Release();
  EXPECT_EQ(CTestItem::s_alive.load(), 0);
}

TEST(CItfEnum, UpToDateOnlyWhileTheCounterMatches) {
  CItfContainer* c = MakeContainer(2);
  CItfEnum* e = MakeEnum(c);
  EXPECT_TRUE(e->IsUpToDate(c));
  // With no container to compare against, the snapshot counts as current.
  EXPECT_TRUE(e->IsUpToDate(nullptr));
  // Moves the counter without changing an entry: stale means the counter differs, not that the
  // items do.
  c->Touch();
  EXPECT_FALSE(e->IsUpToDate(c));
  e->Snapshot(c);
  EXPECT_TRUE(e->IsUpToDate(c));
  e->Snapshot(nullptr);
  EXPECT_EQ(e->GetCount(), 0);
  // An empty container starts at 1, so 0 marks a snapshot without a source.
  EXPECT_EQ(e->GetSourceChangeCount(), 0);
  e->Release();
  c->Release();
}

TEST(CItfEnum, CopyClearAndRangesHoldTheirOwnReferences) {
  CItfContainer* c = MakeContainer(3);
  CItfEnum* e = MakeEnum(c);
  CItfEnum* copy = MakeEnum(nullptr);
  copy->Copy(e);
  EXPECT_EQ(copy->GetCount(), 3);
  // The counter is copied along with the entries, so the copy can be compared with the original
  // container.
  EXPECT_EQ(copy->GetSourceChangeCount(), c->GetChangeCount());
  CItfBase* first = c->GetData()[0];
  // Held by the container, the snapshot and its copy. Clearing one and copying null into the other
  // leaves the container's reference, which also keeps this borrowed pointer valid.
  EXPECT_EQ(first->GetRefCount(), 3);
  EXPECT_EQ(copy->Find(first), 0);
  copy->AddRefRange(0, 1);
  EXPECT_EQ(first->GetRefCount(), 4);
  copy->ReleaseRange(0, 1);
  EXPECT_EQ(first->GetRefCount(), 3);
  e->Clear();
  EXPECT_EQ(e->GetCount(), 0);
  EXPECT_EQ(e->GetSourceChangeCount(), 0);
  copy->Copy(nullptr);
  EXPECT_EQ(copy->GetSourceChangeCount(), 0);
  EXPECT_EQ(first->GetRefCount(), 1);
  copy->Release();
  e->Release();
  c->Release();
  EXPECT_EQ(CTestItem::s_alive.load(), 0);
}

TEST(CItfEnum, AnEmptyContainerGivesAnEmptySnapshotWithItsCounter) {
  CItfContainer* c = MakeContainer(0);
  c->Touch();
  CItfEnum* e = MakeEnum(c);
  EXPECT_EQ(e->GetCount(), 0);
  // The initial 1 plus one Touch.
  EXPECT_EQ(e->GetSourceChangeCount(), 2);
  EXPECT_TRUE(e->IsUpToDate(c));
  e->Release();
  c->Release();
}

// A walk down the snapshot takes a batch under one lock: each item keeps the
// walk's own reference after the container and the snapshot let go of it.
TEST(CItfEnum, AWalkDownTakesItsOwnReferencesAndNullsOutsideTheRange) {
  CItfContainer* c = MakeContainer(3);
  CItfEnum* e = MakeEnum(c);
  c->Release();
  CItfBase* batch[5] = {};
  // Slot k receives entry 3 - k: indices 3, 2, 1, 0 and -1, of which the first and last lie
  // outside the three entries.
  e->ReferenceDown(3, 5, batch);
  EXPECT_EQ(batch[0], nullptr) << "past the end";
  EXPECT_EQ(batch[4], nullptr) << "before the start";
  for (int k = 1; k <= 3; ++k) {
    ASSERT_NE(batch[k], nullptr);
    EXPECT_EQ(static_cast<CTestItem*>(batch[k])->m_value, 3 - k);
  }
  e->Release();
  EXPECT_EQ(CTestItem::s_alive.load(), 3) << "the walk's references keep its items";
  // These are the last references, so the items are destroyed here.
  for (int k = 1; k <= 3; ++k) batch[k]->Release();
  EXPECT_EQ(CTestItem::s_alive.load(), 0);
}
