#pragma once
// The replay-speed item: the replay's pace (" 20x ") while a recorded flight is replayed.
#include "config/items/MapSym.h"

class CFileSym : public CMapSym {
 public:
  static constexpr int32_t kId = 11;
  CFileSym();
  void ReadXml(CProfileArchive* archive, const wchar_t* section) override;
  void Draw(CCanvas* canvas, CMapPage* page, bool force) override;
  void Layout(CCanvas* canvas, CMapPage* page, int32_t width, int32_t height) override;
  bool NeedsLayout(uint32_t changes, CMapPage* page, int32_t pageIndex) override;
  // The pace the replay runs at ("50x"), which --speed or the replay dialog may have set.
  std::wstring ShownText() const override;
};
