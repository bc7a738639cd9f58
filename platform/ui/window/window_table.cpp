/*
 * Owns the window records, finds them by handle, and keeps a per-thread index of the windows that
 * need painting. The invalid flag of a record and its entry in that index change together;
 * FirstInvalid relies on this and prunes hidden windows as it searches. The functions at the end
 * derive border insets and client origins from a record, which the geometry code builds on.
 */
#include "platform/ui/window/window_table.h"

#include <algorithm>

#include "platform/ui/window/screen.h"

namespace plat::detail {

WindowTable& WindowTable::Get() {
  static WindowTable* table = new WindowTable;  // outlives every thread's windows
  return *table;
}

WindowRecord* WindowTable::Find(HWND hwnd) {
  auto it = m_windows.find(reinterpret_cast<uintptr_t>(hwnd));
  return it == m_windows.end() ? nullptr : it->second.get();
}

WindowRecord& WindowTable::Add(std::unique_ptr<WindowRecord> rec) {
  // Taken before the move. The record stays at the same heap address, so the reference holds until
  // Remove.
  WindowRecord& ref = *rec;
  m_windows[reinterpret_cast<uintptr_t>(rec->handle)] = std::move(rec);
  return ref;
}

void WindowTable::Remove(HWND hwnd) {
  // Must come before the erase, since it needs the record to take the handle out of the invalid
  // index. The parent's child list is not touched here.
  if (WindowRecord* rec = Find(hwnd)) MarkValid(*rec);
  std::erase(m_topLevel, hwnd);
  m_windows.erase(reinterpret_cast<uintptr_t>(hwnd));
}

void WindowTable::MarkInvalid(WindowRecord& rec) {
  if (!rec.invalid) m_invalid[rec.thread].insert(rec.handle);
  rec.invalid = true;
}

void WindowTable::MarkValid(WindowRecord& rec) {
  if (!rec.invalid) return;
  rec.invalid = false;
  auto it = m_invalid.find(rec.thread);
  if (it == m_invalid.end()) return;
  it->second.erase(rec.handle);
  if (it->second.empty()) m_invalid.erase(it);
}

bool WindowTable::IsShown(const WindowRecord& rec) {
  for (const WindowRecord* r = &rec; r; r = Find(r->parent)) {
    if (!(r->style & WS_VISIBLE)) return false;
  }
  return true;
}

bool WindowTable::IsWithin(const WindowRecord& rec, HWND ancestor) {
  for (const WindowRecord* r = &rec; r; r = Find(r->parent)) {
    if (r->handle == ancestor) return true;
  }
  return false;
}

HWND WindowTable::FirstInvalid(DWORD thread, HWND filter) {
  auto it = m_invalid.find(thread);
  if (it == m_invalid.end()) return nullptr;
  std::set<HWND>& windows = it->second;
  for (auto w = windows.begin(); w != windows.end();) {
    WindowRecord* rec = Find(*w);
    if (rec == nullptr || !IsShown(*rec)) {
      // The flag has to go with the entry; if it stayed set, MarkInvalid would take the window as
      // queued already and not add it again.
      if (rec) rec->invalid = false;
      w = windows.erase(w);
      continue;
    }
    // Windows outside the filter stay queued for a later call.
    if (filter == nullptr || IsWithin(*rec, filter)) return *w;
    ++w;
  }
  if (windows.empty()) m_invalid.erase(it);
  return nullptr;
}

HWND WindowTable::NextHandle() {
  m_next += 4;  // bit 0 stays free: the system marks handles with it
  return reinterpret_cast<HWND>(m_next);
}

RECT NonClientInsets(const WindowRecord& rec) {
  RECT r;
  // The whole mask is compared because WS_CAPTION shares a bit with WS_BORDER; a border alone must
  // fall through to the next case.
  if ((rec.style & WS_CAPTION) == WS_CAPTION) {
    r = RECT{1, 1 + GetSystemMetrics(SM_CYCAPTION), 1, 1};
  } else if (rec.style & WS_BORDER) {
    r = RECT{1, 1, 1, 1};
  }
  return r;
}

POINT ClientOriginOnScreen(const WindowRecord& rec) {
  POINT p{rec.rect.left, rec.rect.top};
  if (rec.style & WS_CHILD) {
    if (WindowRecord* parent = WindowTable::Get().Find(rec.parent)) {
      // Each level adds its parent's client origin. A bordered top-level window at (100, 50) has
      // its origin at (101, 51), so a borderless child at (10, 10) in it has (111, 61).
      const POINT o = ClientOriginOnScreen(*parent);
      p.x += o.x;
      p.y += o.y;
    }
  }
  const RECT in = NonClientInsets(rec);
  return POINT{p.x + in.left, p.y + in.top};
}

}  // namespace plat::detail
