// The current page index under the one settings lock, page and zoom steps.
#include <atomic>
#include <cmath>
#include <mutex>

#include "config/items/MapSym.h"
#include "config/settings/Settings.h"
#include "config/zoom/ZoomScales.h"
#include "core/geo/UnitConverter.h"

namespace {

// Guards only the page index and the previous map page of both instances.
std::mutex g_pageLock;
// Not owned. While it is null, page and zoom changes still take effect and just the notifications
// are left out.
std::atomic<CSettings::IViewHooks*> g_viewHooks{nullptr};

// Passing this test is what makes an index usable for m_pages; the info page has no CMapPage.
bool IsMapPage(int32_t index) { return index == CSettings::kMapPage1 || index == CSettings::kMapPage2; }

// The zoom entry one step in or out from the current one: the nearest value
// beyond 0.01 in that direction; -1 when there is none.
int32_t NeighbourZoom(const ZoomScaleRow* table, int32_t current, int32_t direction) {
  int32_t chosen = -1;
  double best = 0;
  for (int32_t i = 0; table[i].id >= 0; ++i) {
    // The factor turns the wanted side positive, so one test serves both directions and the table
    // need not be sorted. With values 1000, 2000 and 5000 and 2000 as current, direction 1 gives
    // gaps of -1000, 0 and 3000 and picks 5000; direction -1 gives 1000, 0 and -3000 and picks
    // 1000.
    const double gap = (table[i].value - table[current].value) * direction;
    if (gap > 0.01 && (chosen < 0 || gap < best)) {
      chosen = i;
      best = gap;
    }
  }
  return chosen;
}

}  // namespace

void CSettings::SetViewHooks(IViewHooks* hooks) { g_viewHooks.store(hooks); }

// The lock covers the choice of the page, not its contents: the pointer is used after the lock has
// been released.
bool CSettings::GetCurrentPage(CMapPage*& page) {
  std::lock_guard<std::mutex> lock(g_pageLock);
  page = IsMapPage(m_pageIndex) ? &m_pages[m_pageIndex] : nullptr;
  return page != nullptr;
}

// Falls back to the first page when the index is not a map page, so the result is always true and
// page is never null.
bool CSettings::GetCurrentOrFirstPage(CMapPage*& page) {
  std::lock_guard<std::mutex> lock(g_pageLock);
  page = &m_pages[IsMapPage(m_pageIndex) ? m_pageIndex : 0];
  return true;
}

int32_t CSettings::GetPageIndex() const {
  std::lock_guard<std::mutex> lock(g_pageLock);
  return m_pageIndex;
}

int32_t CSettings::GetPreviousPageIndex() const {
  std::lock_guard<std::mutex> lock(g_pageLock);
  return m_previousPageIndex;
}

// Index and page are read under one lock and so belong together, which two separate calls could
// not promise. The index is filled in even when the result is false.
bool CSettings::GetCurrentPageAndIndex(int32_t& index, CMapPage*& page) {
  std::lock_guard<std::mutex> lock(g_pageLock);
  index = m_pageIndex;
  page = IsMapPage(m_pageIndex) ? &m_pages[m_pageIndex] : nullptr;
  return page != nullptr;
}

void CSettings::SetPageIndex(int32_t index) {
  {
    std::lock_guard<std::mutex> lock(g_pageLock);
    if (index < kInfoPage) index = kMapPage2;
    if (index > kMapPage2) index = kInfoPage;
    // Only a map page is remembered. Going from a map page to the info page and on leaves that map
    // page as the previous one.
    if (IsMapPage(m_pageIndex)) m_previousPageIndex = m_pageIndex;
    m_pageIndex = index;
  }
  // Called after the lock's block has ended: a hook that asks for the page index would otherwise
  // lock the same non-recursive mutex twice.
  if (IViewHooks* hooks = g_viewHooks.load()) hooks->PageChanged();
}

void CSettings::SetLoadedPageIndex(int32_t stored) {
  std::lock_guard<std::mutex> lock(g_pageLock);
  // A stored index out of range is clamped to the nearer map page, not wrapped round as in
  // SetPageIndex, and no hook is called.
  m_pageIndex = stored < 0 ? kMapPage1 : stored > kMapPage2 ? kMapPage2 : stored;
  m_previousPageIndex = m_pageIndex;
}

void CSettings::SetPageIndices(int32_t index, int32_t previous) {
  std::lock_guard<std::mutex> lock(g_pageLock);
  m_pageIndex = index;
  m_previousPageIndex = previous;
}

void CSettings::StepPage(int32_t step) {
  if (IViewHooks* hooks = g_viewHooks.load()) hooks->ShowPageTransition(step);
  SetPageIndex(GetPageIndex() + step);
}

void CSettings::NextMapPage() {
  int32_t index = GetPageIndex() + 1;
  if (index < 0) index = kMapPage2;
  // Wraps to the first map page here, because SetPageIndex would turn the same overrun into the
  // info page.
  if (index > kMapPage2) index = kMapPage1;
  SetPageIndex(index);
}

bool CSettings::StepZoom(int32_t direction) {
  CMapPage* page = nullptr;
  if (!GetCurrentPage(page)) return false;
  ZoomScaleRow* table = GetZoomScaleTable();
  int32_t current = -1;
  UpdateZoomScaleTexts(false, page->screenDist, current, table);
  // Still -1 when the page's distance was matched to no row; there is then no place to step from.
  if (current < 0) return false;
  const int32_t next = NeighbourZoom(table, current, direction < 0 ? -1 : 1);
  // A neighbour with a textId or a negative value ends the stepping; the search does not go on to
  // a row behind it.
  if (next < 0 || table[next].textId != 0 || table[next].value < 0) return false;
  page->screenDist = ZoomScaleRowDistance(table[next]);
  page->zoomKind = 0;
  if (IViewHooks* hooks = g_viewHooks.load()) hooks->ZoomChanged();
  return true;
}

CMapSym* CSettings::FindSym(int32_t id, CMapPage* page) { return page ? page->FindSym(id) : nullptr; }

std::vector<uint32_t> CSettings::GetMenuIds() const {
  // Bytes after the last whole id are not an id.
  const std::vector<uint8_t>& menu = system.menu;
  std::vector<uint32_t> ids;
  for (size_t at = 0; at + 4 <= menu.size(); at += 4) {
    // The top byte is cast first: it would otherwise be promoted to a signed int, and a byte of
    // 128 or more shifted by 24 does not fit there.
    ids.push_back(menu[at] | (menu[at + 1] << 8) | (menu[at + 2] << 16) | (static_cast<uint32_t>(menu[at + 3]) << 24));
  }
  return ids;
}

void CSettings::AddMenuId(uint32_t id) {
  for (uint32_t existing : GetMenuIds()) {
    if (existing == id) return;
  }
  // Drops a partial id at the end, so 10 bytes become 8 and the new id fills bytes 8 to 11.
  // Appended behind the leftovers it would be read back shifted.
  system.menu.resize(system.menu.size() / 4 * 4);
  for (int shift = 0; shift < 32; shift += 8) system.menu.push_back(static_cast<uint8_t>(id >> shift));
}
