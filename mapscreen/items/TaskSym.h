#pragma once
// The start-status item: two lines the view fills from the state of the task
// start, such as "Start opens" over a countdown.
#include <string>

#include "config/items/MapSym.h"

class CTaskSym : public CMapSym {
 public:
  static constexpr int32_t kId = 15;
  CTaskSym();
  void SetLine1(const std::wstring& text) { line1 = text; }
  void SetLine2(const std::wstring& text) { line2 = text; }
  void ReadXml(CProfileArchive* archive, const wchar_t* section) override;
  void Draw(CCanvas* canvas, CMapPage* page, bool force) override;
  void Layout(CCanvas* canvas, CMapPage* page, int32_t width, int32_t height) override;
  bool NeedsLayout(uint32_t changes, CMapPage* page, int32_t pageIndex) override;
  void CopyFrom(const CMapSym& other) override;

  std::wstring line1;
  std::wstring line2;
};
