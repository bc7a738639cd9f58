#pragma once
// The item: an icon and a caption on one line of the Today screen; a tap
// starts the item's program.
#include "today/window/TodayWindow.h"

struct STodayVariant;

class CTodayItemWnd : public CTodayWindow {
 public:
  CTodayItemWnd(void* instance, const STodayVariant& variant);

  // Icon 102 at ScaleX(16), else at 16 x 16.
  void LoadItemIcon();
  void PaintIcon(plat::HDC dc, const plat::RECT& client) override;
  void PaintCaption(plat::HDC dc, const plat::RECT& client) override;
  plat::LRESULT RefreshCacheHook(TODAYLISTITEM* item) override;
  void OnLButtonUp() override;

  void SetItemHeight(int height) { m_itemHeight = height; }

 private:
  const STodayVariant& m_variant;
};
