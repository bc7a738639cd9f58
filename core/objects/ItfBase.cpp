/*
 * Keeps an object's reference count and a shared/exclusive lock held in one atomic word. Lock
 * never waits: it returns 1 or 0 at once, and retrying is left to the caller. The two are
 * independent, so holding a lock does not keep the object alive.
 */
#include "core/objects/ItfBase.h"

int32_t CItfBase::AddRef() { return m_refs.fetch_add(1, std::memory_order_relaxed) + 1; }

int32_t CItfBase::Release() {
  // Acquire-release order makes what other threads wrote before their own Release visible to the
  // thread that runs the destructor.
  const int32_t count = m_refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (count == 0) delete this;
  return count;
}

int CItfBase::Lock(int lockType) {
  uint32_t word = m_lockWord.load(std::memory_order_relaxed);
  switch (lockType & 0xFF) {
    case ITF_LOCK_SHARED:
      // One compare-and-exchange per attempt: a writer marking the word between
      // the test and the increment makes the exchange fail and the test repeat.
      while (!(word & kExclusiveMark)) {
        if (m_lockWord.compare_exchange_weak(word, word + 1, std::memory_order_acquire, std::memory_order_relaxed))
          return 1;
      }
      return 0;
    case ITF_LOCK_EXCLUSIVE:
      // Only a word of 0 can be exchanged, so a holder of the shared lock cannot upgrade, and a
      // second exclusive attempt fails even on the same thread.
      word = 0;
      return m_lockWord.compare_exchange_strong(word, kExclusiveMark, std::memory_order_acquire,
                                                std::memory_order_relaxed)
                 ? 1
                 : 0;
    default:
      return 0;
  }
}

void CItfBase::Unlock(int lockType) {
  switch (lockType & 0xFF) {
    case ITF_LOCK_SHARED: {
      uint32_t word = m_lockWord.load(std::memory_order_relaxed);
      // Stops when no shared holder is counted, so a surplus unlock does not take the count below
      // zero.
      while (word & kSharedMask) {
        if (m_lockWord.compare_exchange_weak(word, word - 1, std::memory_order_release, std::memory_order_relaxed))
          return;
      }
      return;
    }
    case ITF_LOCK_EXCLUSIVE:
      m_lockWord.store(0, std::memory_order_release);
      return;
    default:
      return;
  }
}

const wchar_t* CItfBase::GetClassName() const { return L"CItfBase"; }

int32_t ItfSafeAddRef(CItfBase* object) { return object ? object->AddRef() : 0; }
int32_t ItfSafeRelease(CItfBase* object) { return object ? object->Release() : 0; }
int ItfSafeLock(CItfBase* object, int lockType) { return object ? object->Lock(lockType) : 0; }
void ItfSafeUnlock(CItfBase* object, int lockType) {
  if (object) object->Unlock(lockType);
}
