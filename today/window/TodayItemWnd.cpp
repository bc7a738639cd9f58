/*
 * Draws the item's icon and caption, reports its height and starts the program on a tap. The
 * window base calls these methods from its message handling and supplies the text colour, the
 * caption font and the watermark flag they use. LoadItemIcon stands apart: it must have run for an
 * icon to appear.
 */
#include "today/window/TodayItemWnd.h"

#include <algorithm>

#include "platform/ui/gfx/gdi.h"
#include "platform/ui/gfx/icon.h"
#include "today/item/TodayMessages.h"
#include "today/item/TodayProgram.h"
#include "today/item/TodayResources.h"
#include "today/item/TodayScale.h"

using namespace today;
#include "today/item/TodayVariant.h"

CTodayItemWnd::CTodayItemWnd(void* instance, const STodayVariant& variant)
    : CTodayWindow(instance, variant.windowClass, variant.windowName), m_variant(variant) {}

void CTodayItemWnd::LoadItemIcon() {
  if (m_icon) plat::DestroyIcon(m_icon);
  m_iconSize = ScaleX(16);
  m_icon = LoadTodayIcon(kTodayIconId, m_iconSize);
  // The size is reset together with the icon, because PaintIcon draws and centres with m_iconSize.
  if (m_icon == nullptr) {
    m_iconSize = 16;
    m_icon = LoadTodayIcon(kTodayIconId, 16);
  }
}

void CTodayItemWnd::PaintIcon(plat::HDC dc, const plat::RECT& client) {
  if (m_icon == nullptr) return;
  // Centred vertically: a 16-pixel icon in a height of 20 starts 2 pixels down. The lower limit of
  // 0 keeps it from starting above the client area when that is shorter than the icon.
  const int y = client.top + std::max(0, static_cast<int>(client.bottom - client.top - m_iconSize) / 2);
  plat::DrawIconEx(dc, ScaleX(2), y, m_icon, m_iconSize, m_iconSize, 0, nullptr, plat::DI_NORMAL);
}

void CTodayItemWnd::PaintCaption(plat::HDC dc, const plat::RECT& client) {
  plat::SetBkMode(dc, plat::TRANSPARENT);
  plat::SetTextColor(dc, m_textColor);
  std::wstring caption = LoadTodayString(m_variant, kTodayCaptionId);
  if (caption.empty()) caption = m_variant.caption;
  plat::HGDIOBJ previous = nullptr;
  // The caption font is used only over a watermark. Otherwise previous stays null and nothing is
  // put back at the end. The choice comes before measuring, as the extent depends on the selected
  // font.
  if (m_watermark) previous = plat::SelectObject(dc, m_captionFont);
  plat::SIZE size{};
  plat::GetTextExtentPoint32(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
  plat::RECT rect;
  rect.left = m_watermark ? ScaleX(28) : ScaleX(30);
  rect.top = client.top + std::max(0, static_cast<int>(client.bottom - client.top - size.cy) / 2);
  rect.right = rect.left + size.cx;
  rect.bottom = rect.top + size.cy;
  plat::DrawText(dc, caption.c_str(), static_cast<int>(caption.size()), &rect, plat::DT_LEFT);
  if (previous) plat::SelectObject(dc, previous);
}

plat::LRESULT CTodayItemWnd::RefreshCacheHook(TODAYLISTITEM* item) {
  // Answers 1 once after a refresh was requested and 0 after that, so the height is written only
  // when it is asked for anew.
  if (!m_refreshPending) return 0;
  if (m_itemHeight == 0) m_itemHeight = ScaleX(20);
  if (item) item->cyp = static_cast<plat::DWORD>(m_itemHeight);
  m_refreshPending = false;
  return 1;
}

void CTodayItemWnd::OnLButtonUp() { StartTodayProgram(m_variant); }
