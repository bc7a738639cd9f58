/*
 * Pins down the reference count and the lock word of CItfBase. Tables of lock and unlock steps
 * compare the word after every step, first on one thread. Other tests cover destruction at zero
 * references, class names and the helpers that accept null. The last one lets writers and readers
 * compete for a single object and counts overlaps that the lock should have prevented.
 */
#include "core/objects/ItfBase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Counts its destructions.
class CProbe : public CItfBase {
 public:
  explicit CProbe(int* destroyed) : m_destroyed(destroyed) {}
  ~CProbe() override { ++*m_destroyed; }

 private:
  // Points at the test's counter, which must outlive the object because the destructor writes to
  // it.
  int* m_destroyed;
};

class CNamed : public CItfBase {
 public:
  const wchar_t* GetClassName() const override { return L"CNamed"; }
};
// Has no override of its own, so it reports the name inherited from CNamed.
class CUnnamed : public CNamed {};

enum Op { LOCK, UNLOCK };
struct Step {
  Op op;
  // A plain int, so that tables can pass values outside the defined lock types.
  int type;
  int result;  // Lock's result; ignored for Unlock
  // The whole lock word expected after the step: the number of shared holders, or X while held
  // exclusively.
  uint32_t word;
};

void RunSteps(CItfBase& object, std::initializer_list<Step> steps) {
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "step " << n++);
    if (s.op == LOCK)
      EXPECT_EQ(object.Lock(s.type), s.result);
    else
      object.Unlock(s.type);
    EXPECT_EQ(object.GetLockWord(), s.word);
  }
}

constexpr uint32_t X = CItfBase::kExclusiveMark;

}  // namespace

TEST(CItfBase, BornWithOneReferenceAndExclusivelyLocked) {
  // The object can live on the stack because nothing here calls Release, which deletes at zero.
  CNamed object;
  EXPECT_EQ(object.GetRefCount(), 1);
  // The exclusive hold from construction refuses even the creating thread until it is unlocked;
  // then a shared lock makes the word 1.
  RunSteps(object, {{LOCK, 1, 0, X}, {LOCK, 2, 0, X}, {UNLOCK, 2, 0, 0}, {LOCK, 1, 1, 1}});
}

TEST(CItfBase, LockWordTable) {
  struct Case {
    const char* name;
    std::initializer_list<Step> steps;
  };
  // An object starts at X, so rows about a free word first unlock exclusively. An exclusive unlock
  // resets the word instead of undoing one hold: three shared holders go from 3 to 0 at once.
  // Types are cut to their low byte, so 0x102 and 0x202 act as 2 and 0x101 as 1, while 0 and 3 do
  // nothing.
  const Case cases[] = {
      {"shared holders keep writers out",
       {{UNLOCK, 2, 0, 0}, {LOCK, 1, 1, 1}, {LOCK, 2, 0, 1}, {LOCK, 1, 1, 2}, {UNLOCK, 1, 0, 1}, {UNLOCK, 1, 0, 0}}},
      {"a writer keeps readers and writers out",
       {{UNLOCK, 2, 0, 0}, {LOCK, 2, 1, X}, {LOCK, 1, 0, X}, {LOCK, 2, 0, X}, {UNLOCK, 2, 0, 0}}},
      {"shared unlock of a free word changes nothing", {{UNLOCK, 2, 0, 0}, {UNLOCK, 1, 0, 0}}},
      {"shared unlock leaves an exclusive hold", {{UNLOCK, 1, 0, X}, {LOCK, 1, 0, X}}},
      {"exclusive unlock clears shared holders",
       {{UNLOCK, 2, 0, 0}, {LOCK, 1, 1, 1}, {LOCK, 1, 1, 2}, {LOCK, 1, 1, 3}, {UNLOCK, 2, 0, 0}}},
      {"only the low 8 bits of the type count",
       {{UNLOCK, 0x102, 0, 0}, {LOCK, 0x101, 1, 1}, {UNLOCK, 0x101, 0, 0}, {LOCK, 0x202, 1, X}}},
      {"other types neither lock nor unlock",
       {{UNLOCK, 3, 0, X}, {UNLOCK, 2, 0, 0}, {LOCK, 3, 0, 0}, {LOCK, 0, 0, 0}, {LOCK, 1, 1, 1}, {UNLOCK, 3, 0, 1},
        {UNLOCK, 0, 0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CNamed object;
    RunSteps(object, c.steps);
  }
}

TEST(CItfBase, ReleaseToZeroDestroys) {
  int destroyed = 0;
  // Must come from new, because the last Release deletes it.
  auto* object = new CProbe(&destroyed);
  EXPECT_EQ(object->AddRef(), 2);
  EXPECT_EQ(object->Release(), 1);
  EXPECT_EQ(destroyed, 0);
  object->Unlock(ITF_LOCK_EXCLUSIVE);
  EXPECT_EQ(object->Release(), 0);
  EXPECT_EQ(destroyed, 1);
}

TEST(CItfBase, ClassNames) {
  CNamed named;
  CUnnamed unnamed;
  const CItfBase& base = unnamed;
  EXPECT_STREQ(named.GetClassName(), L"CNamed");
  EXPECT_STREQ(base.GetClassName(), L"CNamed");
  auto* plain = new CItfBase;
  EXPECT_STREQ(plain->GetClassName(), L"CItfBase");
  plain->Release();
}

TEST(CItfBase, NullSafeHelpers) {
  EXPECT_EQ(ItfSafeAddRef(nullptr), 0);
  EXPECT_EQ(ItfSafeRelease(nullptr), 0);
  EXPECT_EQ(ItfSafeLock(nullptr, ITF_LOCK_SHARED), 0);
  ItfSafeUnlock(nullptr, ITF_LOCK_EXCLUSIVE);

  int destroyed = 0;
  CItfBase* object = new CProbe(&destroyed);
  EXPECT_EQ(ItfSafeAddRef(object), 2);
  // Without this the shared lock below would be refused, since the object is born exclusively
  // locked.
  ItfSafeUnlock(object, ITF_LOCK_EXCLUSIVE);
  EXPECT_EQ(ItfSafeLock(object, ITF_LOCK_SHARED), 1);
  ItfSafeUnlock(object, ITF_LOCK_SHARED);
  EXPECT_EQ(ItfSafeRelease(object), 1);
  EXPECT_EQ(ItfSafeRelease(object), 0);
  EXPECT_EQ(destroyed, 1);
}

// Writers and readers race for one object: at no time may two writers, or a
// writer and a reader, hold it together.
TEST(CItfBase, ExclusiveLockAdmitsOneHolderUnderContention) {
  CNamed object;
  // Drops the hold from construction; otherwise no thread could get a lock and the writers would
  // never leave their loop.
  object.Unlock(ITF_LOCK_EXCLUSIVE);
  // Holders count themselves in after locking and out before unlocking, so a conflicting non-zero
  // count means two holds overlapped.
  std::atomic<int> writers{0}, readers{0}, violations{0};
  std::atomic<int> writes{0};
  constexpr int kRounds = 20000;
  auto writer = [&] {
    // Readers may starve writers on a loaded machine: keep trying until one write
    // happened (the readers stop after their rounds, so this ends).
    for (int i = 0; i < kRounds || writes.load() == 0; ++i) {
      if (!object.Lock(ITF_LOCK_EXCLUSIVE)) {
        std::this_thread::yield();
        continue;
      }
      // fetch_add returns the value before the addition: non-zero means another writer is already
      // inside.
      if (writers.fetch_add(1) != 0 || readers.load() != 0) ++violations;
      ++writes;
      // Must precede the unlock, or the next holder could still see this writer and report a false
      // violation.
      writers.fetch_sub(1);
      object.Unlock(ITF_LOCK_EXCLUSIVE);
    }
  };
  auto reader = [&] {
    for (int i = 0; i < kRounds; ++i) {
      if (!object.Lock(ITF_LOCK_SHARED)) continue;
      readers.fetch_add(1);
      // Other readers are allowed in at the same time, so the check looks at writers alone.
      if (writers.load() != 0) ++violations;
      readers.fetch_sub(1);
      object.Unlock(ITF_LOCK_SHARED);
    }
  };
  std::vector<std::thread> threads;
  for (int i = 0; i < 3; ++i) threads.emplace_back(writer);
  for (int i = 0; i < 2; ++i) threads.emplace_back(reader);
  for (auto& t : threads) t.join();
  EXPECT_EQ(violations.load(), 0);
  // Rules out a pass in which no writer ever got the lock.
  EXPECT_GT(writes.load(), 0);
  EXPECT_EQ(object.GetLockWord(), 0u);
}
