/*
 * Exercises CItfContainer, an array of reference-counted, lockable items in which null entries are
 * allowed. The fixture hands its items over to the container, so an item's reference count shows
 * directly what an operation took or gave back. The tests follow capacity growth, lookup with
 * locking and time-outs, the report of failed waits, and the change counter and modified flag per
 * operation. After each test the count of living items must be zero, which catches a lost release.
 */
#include "core/objects/ItfContainer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "core/objects/ItfArray.h"
#include "core/objects/ItfEnum.h"
#include "support/itf_items.h"

namespace {

// A container with n items of values 0..n-1, holding their only references.
class ContainerTest : public ::testing::Test {
 protected:
  // The container is born exclusively locked, as its base class is; this gives up that hold.
  void SetUp() override { m_c->Unlock(ITF_LOCK_EXCLUSIVE); }
  void TearDown() override {
    m_c->Release();
    EXPECT_EQ(CTestItem::s_alive.load(), 0);
  }
  // Appends to what is already there. Add takes a reference of its own, so the creator's is
  // released at once.
  void Fill(int n) {
    for (int i = 0; i < n; ++i) {
      CTestItem* item = CTestItem::Make(i);
      m_c->Add(item);
      item->Release();
    }
  }
  // Returns a borrowed pointer with no reference and no lock taken; the index must lie within the
  // count.
  CTestItem* Item(int index) { return static_cast<CTestItem*>(m_c->GetData()[index]); }
  // Null entries appear as -1, a value Fill never produces.
  std::vector<int> Values() {
    std::vector<int> v;
    for (int i = 0; i < m_c->GetCount(); ++i) v.push_back(Item(i) ? Item(i)->m_value : -1);
    return v;
  }

  // TearDown releases this pointer, so a test that releases it early must put a new container
  // here.
  CItfContainer* m_c = new CItfContainer;
};

// The arguments point at array slots, not at items, hence the extra dereference. Null entries are
// not handled.
int CompareDescending(const void* a, const void* b) {
  auto* x = *static_cast<CTestItem* const*>(a);
  auto* y = *static_cast<CTestItem* const*>(b);
  return y->m_value - x->m_value;
}

}  // namespace

TEST_F(ContainerTest, StartsEmptyUnchangedAndUnmodified) {
  EXPECT_STREQ(m_c->GetClassName(), L"CItfContainer");
  EXPECT_EQ(m_c->GetCount(), 0);
  // The counter starts at 1, not 0.
  EXPECT_EQ(m_c->GetChangeCount(), 1);
  EXPECT_FALSE(m_c->IsModified());
  m_c->RemoveAll();
  EXPECT_FALSE(m_c->IsModified());
  EXPECT_EQ(m_c->GetAt(0, ITF_LOCK_NONE, 0), nullptr);
}

TEST_F(ContainerTest, GrowsByAnEighthBetweenFourAndOneThousandTwentyFour) {
  // The first add allocates one slot. After that a full array grows by an eighth of its size but
  // at least 4: 1 becomes 5, and 5 becomes 9 on the sixth add.
  const int capacities[] = {1, 5, 5, 5, 5, 9};  // after each of the first six adds
  for (int expected : capacities) {
    m_c->Add(nullptr);
    EXPECT_EQ(m_c->GetCapacity(), expected) << m_c->GetCount();
  }
  const struct {
    int count;
    int capacity;  // after one more add
  } trimmed[] = {{80, 90}, {10000, 11024}};
  for (const auto& t : trimmed) {
    m_c->SetSize(t.count);
    // Trims the spare slots so that the next add is forced to grow.
    m_c->FreeExtra();
    EXPECT_EQ(m_c->GetCapacity(), t.count);
    m_c->Add(nullptr);
    EXPECT_EQ(m_c->GetCapacity(), t.capacity) << t.count;
  }
  // The initial 1, six adds and one add per trimmed size; enlarging with SetSize and trimming do
  // not count.
  EXPECT_EQ(m_c->GetChangeCount(), 1 + 6 + 2);
}

TEST_F(ContainerTest, GetAtOutsideTheRangeOrOnANullEntryTouchesNothing) {
  Fill(2);
  m_c->Add(nullptr);
  // Below the range, equal to the count, and the null entry at 2.
  for (int index : {-1, 3, 2}) {
    EXPECT_EQ(m_c->GetAt(index, ITF_LOCK_SHARED, 0), nullptr) << index;
  }
  EXPECT_EQ(Item(0)->GetRefCount(), 1);
  EXPECT_EQ(Item(1)->GetRefCount(), 1);
}

TEST_F(ContainerTest, GetAtAddsAReferenceAndTakesTheLock) {
  Fill(1);
  CItfBase* shared = m_c->GetAt(0, ITF_LOCK_SHARED, 0);
  ASSERT_EQ(shared, Item(0));
  EXPECT_EQ(shared->GetRefCount(), 2);
  EXPECT_EQ(shared->GetLockWord(), 1u);
  // The shared hold blocks the exclusive request, and a time-out of 0 gives up without waiting.
  EXPECT_EQ(m_c->GetAt(0, ITF_LOCK_EXCLUSIVE, 0), nullptr);
  EXPECT_EQ(shared->GetRefCount(), 2);  // the failed attempt gave its reference back

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(m_c->GetAt(0, ITF_LOCK_EXCLUSIVE, 150), nullptr);
  // Leaves 10 ms of slack below the requested 150.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(140));
  EXPECT_EQ(shared->GetRefCount(), 2);

  // Unlock comes before Release, because a release may destroy the item.
  shared->Unlock(ITF_LOCK_SHARED);
  shared->Release();
  // Only the low byte selects the lock, so 0x102 is an exclusive request.
  CItfBase* writer = m_c->GetAt(0, 0x102, 0);
  ASSERT_NE(writer, nullptr);
  EXPECT_EQ(writer->GetLockWord(), CItfBase::kExclusiveMark);
  CItfBase* plain = m_c->GetAt(0, ITF_LOCK_NONE, 0);  // a reference only, never waits
  EXPECT_EQ(plain, writer);
  plain->Release();
  writer->Unlock(ITF_LOCK_EXCLUSIVE);
  writer->Release();
}

// A wait that fails (at once with no time-out, or after it) goes to the
// process's report with who waited, for what and how long.
TEST_F(ContainerTest, FailedLockWaitsAreToldToTheReport) {
  // Static because the callback captures nothing and can reach no local variable; it is cleared
  // since it outlives a run of the test.
  static std::vector<SItfLockWait> waits;
  waits.clear();
  SetItfLockWaitReport([](const SItfLockWait& w) { waits.push_back(w); });
  Fill(2);
  // This shared hold on entry 1 makes the three exclusive requests for it fail; entry 0 stays
  // free.
  CItfBase* shared = m_c->GetAt(1, ITF_LOCK_SHARED, 0);
  ASSERT_NE(shared, nullptr);
  CItfBase* first = m_c->GetAt(0, ITF_LOCK_EXCLUSIVE, 0);
  ASSERT_NE(first, nullptr) << "a lock had at once is no wait";
  first->Unlock(ITF_LOCK_EXCLUSIVE);
  first->Release();
  EXPECT_TRUE(waits.empty());
  EXPECT_EQ(m_c->GetAt(1, ITF_LOCK_EXCLUSIVE, 0), nullptr);
  EXPECT_EQ(m_c->GetAt(1, ITF_LOCK_EXCLUSIVE, 60), nullptr);
  CItfEnum* snapshot = new CItfEnum(m_c);
  EXPECT_EQ(snapshot->GetAt(1, ITF_LOCK_EXCLUSIVE, 0), nullptr);
  snapshot->Unlock(ITF_LOCK_EXCLUSIVE);
  snapshot->Release();
  // The report is process-wide, so it is reset before other tests can add to this list.
  SetItfLockWaitReport(nullptr);
  shared->Unlock(ITF_LOCK_SHARED);
  shared->Release();
  // Two failures through the container and one through the snapshot; the successful calls added
  // nothing.
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_STREQ(waits[0].owner, "CItfContainer");
  EXPECT_STREQ(waits[0].className, L"CTestItem");
  EXPECT_EQ(waits[0].index, 1);
  EXPECT_EQ(waits[0].lockType, ITF_LOCK_EXCLUSIVE);
  EXPECT_FALSE(waits[0].ok);
  EXPECT_GE(waits[1].ms, 60u);
  EXPECT_FALSE(waits[1].ok);
  EXPECT_STREQ(waits[2].owner, "CItfEnum");
}

TEST_F(ContainerTest, ChangeCounterAndModifiedFlagPerOperation) {
  struct Case {
    const char* name;
    void (*op)(CItfContainer*, CItfBase* spare);
    // How far the operation moves the counter, not its absolute value.
    int changes;
    bool modified;
    std::vector<int> values;
  };
  // Counter and flag are independent: Sort sets the flag alone, Touch moves the counter alone, and
  // growing with SetSize does neither. RemoveAt(3, 3) on five entries reaches past the end and
  // removes nothing rather than being cut. Inserting the container into itself at 2 uses its five
  // entries as they stood before, and moves the counter by 6, while Append moves it by 1.
  const Case cases[] = {
      {"SetAt", [](CItfContainer* c, CItfBase* s) { c->SetAt(1, s); }, 1, true, {0, 99, 2, 3, 4}},
      {"SetAt out of range", [](CItfContainer* c, CItfBase* s) { c->SetAt(5, s); }, 0, false, {0, 1, 2, 3, 4}},
      {"SetAtGrow", [](CItfContainer* c, CItfBase* s) { c->SetAtGrow(6, s); }, 1, true, {0, 1, 2, 3, 4, -1, 99}},
      {"InsertAt inside",
       [](CItfContainer* c, CItfBase* s) { c->InsertAt(1, s, 2); }, 1, true, {0, 99, 99, 1, 2, 3, 4}},
      {"InsertAt beyond the end",
       [](CItfContainer* c, CItfBase* s) { c->InsertAt(6, s, 1); }, 1, true, {0, 1, 2, 3, 4, -1, 99}},
      {"RemoveAt", [](CItfContainer* c, CItfBase*) { c->RemoveAt(1, 3); }, 1, true, {0, 4}},
      {"RemoveAt past the end", [](CItfContainer* c, CItfBase*) { c->RemoveAt(3, 3); }, 0, false, {0, 1, 2, 3, 4}},
      {"RemoveAll", [](CItfContainer* c, CItfBase*) { c->RemoveAll(); }, 1, true, {}},
      {"SetSize down", [](CItfContainer* c, CItfBase*) { c->SetSize(2); }, 1, true, {0, 1}},
      {"SetSize up", [](CItfContainer* c, CItfBase*) { c->SetSize(7); }, 0, false, {0, 1, 2, 3, 4, -1, -1}},
      {"FreeExtra", [](CItfContainer* c, CItfBase*) { c->FreeExtra(); }, 0, false, {0, 1, 2, 3, 4}},
      {"Sort", [](CItfContainer* c, CItfBase*) { c->Sort(CompareDescending); }, 0, true, {4, 3, 2, 1, 0}},
      {"Touch", [](CItfContainer* c, CItfBase*) { c->Touch(); }, 1, false, {0, 1, 2, 3, 4}},
      {"Append self", [](CItfContainer* c, CItfBase*) { EXPECT_EQ(c->Append(c), 5); }, 1, true,
       {0, 1, 2, 3, 4, 0, 1, 2, 3, 4}},
      {"Append an empty container",
       [](CItfContainer* c, CItfBase*) {
         auto* empty = new CItfContainer;
         empty->Unlock(ITF_LOCK_EXCLUSIVE);
         EXPECT_EQ(c->Append(empty), 5);
         empty->Release();
       },
       1, true, {0, 1, 2, 3, 4}},
      {"InsertContainerAt self", [](CItfContainer* c, CItfBase*) { c->InsertContainerAt(2, c); }, 6, true,
       {0, 1, 0, 1, 2, 3, 4, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(5);
    // Filling sets the flag, so it is cleared to show the operation's own effect.
    m_c->SetModified(false);
    const int before = m_c->GetChangeCount();
    CTestItem* spare = CTestItem::Make(99);
    c.op(m_c, spare);
    // Leaves the container as sole owner of the spare, or destroys it where the operation did not
    // store it.
    spare->Release();
    EXPECT_EQ(m_c->GetChangeCount() - before, c.changes);
    EXPECT_EQ(m_c->IsModified(), c.modified);
    EXPECT_EQ(Values(), c.values);
    // One reference per entry: the container's own.
    for (int i = 0; i < m_c->GetCount(); ++i) {
      int expected = 0;
      // An item stored twice holds two references, as after appending the container to itself.
      for (int j = 0; j < m_c->GetCount(); ++j) expected += Item(j) == Item(i);
      if (Item(i)) {
        EXPECT_EQ(Item(i)->GetRefCount(), expected) << i;
      }
    }
    m_c->RemoveAll();
    EXPECT_EQ(CTestItem::s_alive.load(), 0);
  }
}

TEST_F(ContainerTest, SortOfOneEntryDoesNothingAndSortingKeepsSnapshotsCurrent) {
  Fill(1);
  m_c->SetModified(false);
  m_c->Sort(CompareDescending);
  EXPECT_FALSE(m_c->IsModified());
  // Adds to the entry already there, so four entries are sorted.
  Fill(3);
  CItfEnum* snapshot = new CItfEnum(m_c);
  m_c->Sort(CompareDescending);
  // Sorting leaves the counter alone, so a snapshot still counts as current although the order has
  // changed.
  EXPECT_TRUE(snapshot->IsUpToDate(m_c));
  m_c->Touch();
  EXPECT_FALSE(snapshot->IsUpToDate(m_c));
  snapshot->Unlock(ITF_LOCK_EXCLUSIVE);
  snapshot->Release();
}

TEST_F(ContainerTest, AppendCopyAndInsertTakeReferencesOfTheirOwn) {
  Fill(3);
  auto* other = new CItfContainer;
  other->Unlock(ITF_LOCK_EXCLUSIVE);
  other->Copy(m_c);
  EXPECT_EQ(other->GetCount(), 3);
  EXPECT_EQ(Item(0)->GetRefCount(), 2);
  // Append returns the index of the first appended entry, which is the old count.
  EXPECT_EQ(m_c->Append(other), 3);
  m_c->InsertContainerAt(0, other);
  EXPECT_EQ(Values(), (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1, 2}));
  // One reference each from the original entry, the copy, the append and the insert. Emptying the
  // copy brings it down to 3.
  EXPECT_EQ(Item(0)->GetRefCount(), 4);
  // The item now stands at 1, 4 and 7; the first position is returned.
  EXPECT_EQ(m_c->Find(Item(1)), 1);
  EXPECT_EQ(m_c->Find(nullptr), -1);
  other->Copy(nullptr);
  EXPECT_EQ(other->GetCount(), 0);
  EXPECT_EQ(Item(0)->GetRefCount(), 3);
  other->Release();
}

TEST_F(ContainerTest, RangesOfReferencesAreCutAtTheCount) {
  Fill(4);
  m_c->SetAt(1, nullptr);
  // The count of 10 is cut to entries 2 and 3, and -1 below means up to the end. Item 0 thus
  // reaches 2 and item 2 reaches 3, with the null entry skipped.
  m_c->AddRefRange(2, 10);
  m_c->AddRefRange(0, -1);
  EXPECT_EQ(Item(0)->GetRefCount(), 2);
  EXPECT_EQ(Item(2)->GetRefCount(), 3);
  m_c->ReleaseRange(0, -1);
  m_c->ReleaseRange(2, 2);
  // A negative start adds no references at all.
  m_c->AddRefRange(-1, 2);
  for (int i : {0, 2, 3}) EXPECT_EQ(Item(i)->GetRefCount(), 1) << i;
}

TEST_F(ContainerTest, DestroyingTheContainerReleasesItsItems) {
  Fill(3);
  CItfBase* kept = m_c->GetAt(1, ITF_LOCK_NONE, 0);
  m_c->Release();
  // Gives TearDown a valid container to release; SetUp has already run, so the unlock is repeated
  // here.
  m_c = new CItfContainer;
  m_c->Unlock(ITF_LOCK_EXCLUSIVE);
  EXPECT_EQ(CTestItem::s_alive.load(), 1);
  EXPECT_EQ(kept->Release(), 0);
}
