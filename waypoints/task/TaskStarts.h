#pragma once
// The alternative starts of a task or route: task points, one per start, and
// the snapshot the navigator walks.
#include <cstdint>

#include "core/objects/ItfContainer.h"
#include "core/objects/ItfEnum.h"

class CStateArchive;
class CTaskRunPoint;

class CTaskStartsBase : public CItfContainer {
 public:
  // A state file may hold no more starts than this.
  static constexpr int32_t kMaxStoredStarts = 20;

  const wchar_t* GetClassName() const override { return L"CTaskStartsBase"; }
  virtual void Clear() { RemoveAll(); }
  virtual void RemoveAllStarts() { RemoveAll(); }

  // Appends a copy of every start of the other (zones included).
  void CopyFrom(CTaskStartsBase& other);
  // Equal counts, then every pair (from the last) equal with positions.
  bool IsEqual(CTaskStartsBase& other);
  // A referenced start or null; the caller releases it.
  CTaskRunPoint* GetStart(int32_t index, int lockType, uint32_t timeout = 1000);

  bool ReadState(CStateArchive& archive);
  bool WriteState(CStateArchive& archive);
};

class CTaskStartsEnumMid : public CItfEnum {
 public:
  explicit CTaskStartsEnumMid(CTaskStartsBase* starts = nullptr) : CItfEnum(starts) {}
  const wchar_t* GetClassName() const override { return L"CTaskStartsEnumMid"; }
  CTaskRunPoint* GetStart(int32_t index, int lockType, uint32_t timeout = 1000);
};
