/*
 * Computes the geometry of a vertical bar from its rectangle and the row counts: two arrows, the
 * track between them and a thumb in it. Nothing is cached, so hit testing, dragging and painting
 * share the same figures. An object describes one scroll position; after scrolling a new one is
 * needed.
 */
#include "platform/ui/controls/list_scroll_bar.h"

#include <algorithm>

#include "platform/ui/gfx/gdi.h"

namespace plat::ctl {

ListScrollBar::ListScrollBar(const RECT& bar, int first, int visible, int total)
    : m_bar(bar), m_first(first), m_visible(std::max(1, visible)), m_total(std::max(1, total)) {}

// A third of the height at most, so a very short bar still has a track between its arrows.
int ListScrollBar::Arrow() const { return std::min<int>(m_bar.Width(), m_bar.Height() / 3); }

RECT ListScrollBar::Up() const { return RECT{m_bar.left, m_bar.top, m_bar.right, m_bar.top + Arrow()}; }

RECT ListScrollBar::Down() const { return RECT{m_bar.left, m_bar.bottom - Arrow(), m_bar.right, m_bar.bottom}; }

RECT ListScrollBar::Track() const { return RECT{m_bar.left, m_bar.top + Arrow(), m_bar.right, m_bar.bottom - Arrow()}; }

// A track of 100 with 10 of 40 rows shown gives 25. The lower bound is capped at the track length,
// as clamp needs ordered limits.
int ListScrollBar::ThumbLength() const {
  const int track = Track().Height();
  // Proportional to the share of rows shown, never too small to hit.
  return std::clamp(static_cast<int>(static_cast<long long>(track) * m_visible / m_total), std::min(track, Arrow()), track);
}

RECT ListScrollBar::Thumb() const {
  const RECT track = Track();
  const int room = track.Height() - ThumbLength();
  const int range = std::max(1, m_total - m_visible);
  const int top = track.top + static_cast<int>(static_cast<long long>(room) * std::clamp(m_first, 0, range) / range);
  return RECT{track.left, top, track.right, top + ThumbLength()};
}

int ListScrollBar::TapDelta(POINT pt) const {
  if (Up().Contains(pt)) return -1;
  if (Down().Contains(pt)) return 1;
  const RECT thumb = Thumb();
  if (pt.y < thumb.top) return -m_visible;
  if (pt.y >= thumb.bottom) return m_visible;
  return 0;
}

// Reverses Thumb; adding half of room rounds to the nearest row.
int ListScrollBar::FirstRowForThumbAt(int y) const {
  const RECT track = Track();
  const int room = std::max(1, track.Height() - ThumbLength());
  const int range = std::max(0, m_total - m_visible);
  return static_cast<int>((static_cast<long long>(y - track.top) * range + room / 2) / room);
}

void ListScrollBar::Paint(HDC dc) const {
  FillRect(dc, &m_bar, GetSysColorBrush(COLOR_BTNFACE));
  RECT up = Up();
  RECT down = Down();
  DrawFrameControl(dc, &up, DFC_SCROLL, DFCS_SCROLLUP);
  DrawFrameControl(dc, &down, DFC_SCROLL, DFCS_SCROLLDOWN);
  RECT thumb = Thumb();
  DrawFrameControl(dc, &thumb, DFC_BUTTON, DFCS_BUTTONPUSH);
}

}  // namespace plat::ctl
