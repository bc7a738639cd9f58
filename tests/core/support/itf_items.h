#pragma once
// Data objects for container tests: each counts itself while alive.
#include <atomic>

#include "core/objects/ItfBase.h"

class CTestItem : public CItfBase {
 public:
  explicit CTestItem(int value = 0) : m_value(value), m_mirror(value) { ++s_alive; }
  ~CTestItem() override { --s_alive; }
  const wchar_t* GetClassName() const override { return L"CTestItem"; }

  // Made as a creator does: filled, then unlocked; the caller holds the one reference.
  static CTestItem* Make(int value) {
    auto* item = new CTestItem(value);
    item->Unlock(ITF_LOCK_EXCLUSIVE);
    return item;
  }

  int m_value;
  int m_mirror;  // kept equal to m_value by writers, under the exclusive lock
  static inline std::atomic<int> s_alive{0};
};
