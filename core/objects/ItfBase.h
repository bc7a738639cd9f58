#pragma once
// Root of the shared data objects: a reference count that decides when the
// object dies, and a non-blocking reader/writer lock held in one word.
#include <atomic>
#include <cstdint>

// Lock types; only the low 8 bits of a type count.
inline constexpr int ITF_LOCK_NONE = 0;
inline constexpr int ITF_LOCK_SHARED = 1;
inline constexpr int ITF_LOCK_EXCLUSIVE = 2;

class CItfBase {
 public:
  static constexpr uint32_t kExclusiveMark = 0x0F000000u;
  static constexpr uint32_t kSharedMask = 0x00FFFFFFu;

  // Born with one reference and exclusively locked, so no other thread reads it
  // before its creator has filled it.
  CItfBase() = default;
  virtual ~CItfBase() = default;
  CItfBase(const CItfBase&) = delete;
  CItfBase& operator=(const CItfBase&) = delete;

  virtual int32_t AddRef() final;
  // Destroys the object when the count reaches 0; the caller must not touch it then.
  virtual int32_t Release() final;
  // 1 when the lock was taken, 0 otherwise; never waits.
  virtual int Lock(int lockType) final;
  virtual void Unlock(int lockType) final;
  virtual const wchar_t* GetClassName() const;

  int32_t GetRefCount() const { return m_refs.load(std::memory_order_relaxed); }
  uint32_t GetLockWord() const { return m_lockWord.load(std::memory_order_relaxed); }

 private:
  std::atomic<int32_t> m_refs{1};
  std::atomic<uint32_t> m_lockWord{kExclusiveMark};
};

// Null-safe forms used at the call sites: 0 for a null object.
int32_t ItfSafeAddRef(CItfBase* object);
int32_t ItfSafeRelease(CItfBase* object);
int ItfSafeLock(CItfBase* object, int lockType);
void ItfSafeUnlock(CItfBase* object, int lockType);
