#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "core/objects/ItfContainer.h"
#include "core/objects/ItfEnum.h"
#include "support/itf_items.h"

namespace {

CItfContainer* NewContainer() {
  auto* c = new CItfContainer;
  c->Unlock(ITF_LOCK_EXCLUSIVE);
  return c;
}

void AddNew(CItfContainer* c, int value) {
  CTestItem* item = CTestItem::Make(value);
  c->Add(item);
  item->Release();
}

}  // namespace

// Adders grow the container while readers hold shared locks, a writer changes
// items under exclusive locks and a walker works on snapshots: readers never see
// a half-written item, snapshots stay usable and report when they are stale, and
// no reference is lost or left over.
TEST(ContainerThreads, AddersReadersWriterAndSnapshots) {
  CItfContainer* c = NewContainer();
  for (int i = 0; i < 50; ++i) AddNew(c, i);
  constexpr int kAdders = 2;
  constexpr int kPerAdder = 1500;
  std::atomic<int> addersLeft{kAdders};
  std::atomic<int> torn{0}, reads{0}, writes{0}, mismatched{0};
  // Taken before any adder starts: it must be reported stale in the end.
  CItfEnum* before = new CItfEnum(c);
  before->Unlock(ITF_LOCK_EXCLUSIVE);

  auto adder = [&](int base) {
    for (int i = 0; i < kPerAdder; ++i) AddNew(c, base + i);
    --addersLeft;
  };
  auto reader = [&](int seed) {
    for (int i = seed; addersLeft > 0 || i < seed + 2000; ++i) {
      const int count = c->GetCount();
      CItfBase* item = c->GetAt((i * 7919) % count, ITF_LOCK_SHARED, 1000);
      if (!item) continue;
      auto* t = static_cast<CTestItem*>(item);
      if (t->m_value != t->m_mirror) ++torn;
      ++reads;
      item->Unlock(ITF_LOCK_SHARED);
      item->Release();
    }
  };
  auto writer = [&] {
    for (int i = 0; addersLeft > 0 || i < 2000; ++i) {
      CItfBase* item = c->GetAt(i % c->GetCount(), ITF_LOCK_EXCLUSIVE, 1000);
      if (!item) continue;
      auto* t = static_cast<CTestItem*>(item);
      ++t->m_mirror;
      std::this_thread::yield();
      ++t->m_value;
      ++writes;
      item->Unlock(ITF_LOCK_EXCLUSIVE);
      item->Release();
    }
  };
  auto walker = [&] {
    CItfEnum* snapshot = new CItfEnum(nullptr);
    snapshot->Unlock(ITF_LOCK_EXCLUSIVE);
    while (addersLeft > 0) {
      snapshot->Snapshot(c);
      for (int i = 0; i < snapshot->GetCount(); ++i) {
        CItfBase* item = snapshot->GetAt(i, ITF_LOCK_SHARED, 1000);
        if (!item) continue;
        auto* t = static_cast<CTestItem*>(item);
        if (t->m_value != t->m_mirror) ++torn;
        item->Unlock(ITF_LOCK_SHARED);
        item->Release();
      }
      // Under the array lock the answer is exact: current means same membership.
      c->LockArray();
      if (snapshot->IsUpToDate(c) && snapshot->GetCount() != c->GetCount()) ++mismatched;
      c->UnlockArray();
    }
    snapshot->Release();
  };

  std::vector<std::thread> threads;
  for (int a = 0; a < kAdders; ++a) threads.emplace_back(adder, 1000 + a * kPerAdder);
  threads.emplace_back(reader, 1);
  threads.emplace_back(reader, 2);
  threads.emplace_back(writer);
  threads.emplace_back(walker);
  for (auto& t : threads) t.join();

  EXPECT_EQ(torn.load(), 0);
  EXPECT_EQ(mismatched.load(), 0);
  EXPECT_GT(reads.load(), 0);
  EXPECT_GT(writes.load(), 0);
  EXPECT_FALSE(before->IsUpToDate(c));
  EXPECT_EQ(before->GetCount(), 50);
  before->Release();
  ASSERT_EQ(c->GetCount(), 50 + kAdders * kPerAdder);
  for (int i = 0; i < c->GetCount(); ++i) {
    EXPECT_EQ(c->GetData()[i]->GetRefCount(), 1) << i;
    EXPECT_EQ(c->GetData()[i]->GetLockWord(), 0u) << i;
  }
  c->Release();
  EXPECT_EQ(CTestItem::s_alive.load(), 0);
}

// A thread waiting for an item's lock must not keep the container from the
// thread that holds that lock: the holder adds to the container while the other
// waits, then unlocks, and the waiter gets the item.
TEST(ContainerThreads, WaitingForAnItemLeavesTheContainerFree) {
  CItfContainer* c = NewContainer();
  AddNew(c, 1);
  CItfBase* held = c->GetAt(0, ITF_LOCK_EXCLUSIVE, 0);
  ASSERT_NE(held, nullptr);
  const int32_t refsBefore = held->GetRefCount();

  CItfBase* got = nullptr;
  std::thread waiter([&] { got = c->GetAt(0, ITF_LOCK_SHARED, 5000); });
  // The waiter's reference shows it is inside GetAt, past the array lookup.
  while (held->GetRefCount() == refsBefore) std::this_thread::yield();
  AddNew(c, 2);
  EXPECT_EQ(c->GetCount(), 2);
  held->Unlock(ITF_LOCK_EXCLUSIVE);
  held->Release();
  waiter.join();

  ASSERT_EQ(got, c->GetData()[0]);
  EXPECT_EQ(got->GetLockWord(), 1u);
  got->Unlock(ITF_LOCK_SHARED);
  got->Release();
  c->Release();
  EXPECT_EQ(CTestItem::s_alive.load(), 0);
}

// A snapshot taken on one thread keeps its items while another thread empties
// and refills the container.
TEST(ContainerThreads, SnapshotOutlivesRemovalOnAnotherThread) {
  CItfContainer* c = NewContainer();
  for (int i = 0; i < 100; ++i) AddNew(c, i);
  CItfEnum* snapshot = new CItfEnum(c);
  snapshot->Unlock(ITF_LOCK_EXCLUSIVE);
  std::thread([&] {
    c->RemoveAll();
    for (int i = 0; i < 10; ++i) AddNew(c, 500 + i);
  }).join();
  EXPECT_FALSE(snapshot->IsUpToDate(c));
  ASSERT_EQ(snapshot->GetCount(), 100);
  for (int i = 0; i < 100; ++i) {
    CItfBase* item = snapshot->GetAt(i, ITF_LOCK_NONE, 0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(static_cast<CTestItem*>(item)->m_value, i);
    item->Release();
  }
  snapshot->Release();
  EXPECT_EQ(CTestItem::s_alive.load(), 10);
  c->Release();
}

// Two threads copy and append two containers into each other at once; holding
// both containers' locks together would deadlock them. Each container is cut
// back after every step: each step adds the other's size, and without the cut
// the two grow each other geometrically whenever the threads interleave
// closely (under ThreadSanitizer to a hundred million entries, which looked
// like a hang but was not one).
TEST(ContainerThreads, CrossedCopiesAndAppendsDoNotDeadlock) {
  CItfContainer* a = NewContainer();
  CItfContainer* b = NewContainer();
  for (int i = 0; i < 4; ++i) {
    AddNew(a, i);
    AddNew(b, 10 + i);
  }
  auto mix = [](CItfContainer* into, CItfContainer* from) {
    const auto cut = [into] { into->SetSize(std::min(into->GetCount(), 6)); };
    for (int i = 0; i < 3000; ++i) {
      into->Copy(from);
      cut();
      into->Append(from);
      cut();
      into->InsertContainerAt(1, from);
      cut();
    }
  };
  std::thread t1(mix, a, b);
  std::thread t2(mix, b, a);
  t1.join();
  t2.join();
  EXPECT_LE(a->GetCount(), 6);
  a->Release();
  b->Release();
  EXPECT_EQ(CTestItem::s_alive.load(), 0);
}
