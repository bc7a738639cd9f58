#pragma once
// Inside the window layer: the records behind window handles. Every access goes
// through the table lock; window procedures are never called while holding it.
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/window/window.h"

namespace plat::detail {

struct WindowRecord {
  HWND handle = nullptr;
  std::shared_ptr<const WNDCLASS> cls;
  HWND parent = nullptr;
  HWND owner = nullptr;
  std::vector<HWND> children;  // creation order = tab order
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect;  // in the parent's client area, or on the screen
  std::wstring text;
  int id = 0;
  DWORD thread = 0;
  WNDPROC proc = nullptr;
  std::vector<intptr_t> extra;
  intptr_t userData = 0;
  HFONT font = nullptr;
  void* object = nullptr;
  std::shared_ptr<ControlState> state;
  bool invalid = false;
  bool noRedraw = false;  // WM_SETREDRAW FALSE: invalidations wait for TRUE
  bool destroying = false;
};

class WindowTable {
 public:
  static WindowTable& Get();
  std::recursive_mutex& Mutex() { return m_mutex; }
  // Null when the handle is not (or no longer) a window. Caller holds the lock.
  WindowRecord* Find(HWND hwnd);
  WindowRecord& Add(std::unique_ptr<WindowRecord> rec);
  void Remove(HWND hwnd);
  HWND NextHandle();
  std::vector<HWND>& TopLevel() { return m_topLevel; }

  // Invalid windows are kept per thread, so finding the next one to paint costs
  // what is invalid, not the size of the tree. Handles grow with creation, so a
  // parent comes before its children. Caller holds the lock.
  void MarkInvalid(WindowRecord& rec);
  void MarkValid(WindowRecord& rec);
  // The first invalid shown window of the thread (within filter's tree when
  // given); invalid windows no longer shown are dropped on the way (showing
  // invalidates them again).
  HWND FirstInvalid(DWORD thread, HWND filter);

 private:
  bool IsShown(const WindowRecord& rec);
  bool IsWithin(const WindowRecord& rec, HWND ancestor);
  std::recursive_mutex m_mutex;
  std::map<uintptr_t, std::unique_ptr<WindowRecord>> m_windows;
  std::map<DWORD, std::set<HWND>> m_invalid;
  std::vector<HWND> m_topLevel;
  uintptr_t m_next = 0x10000;
};

using Lock = std::lock_guard<std::recursive_mutex>;

inline Lock LockTable() { return Lock(WindowTable::Get().Mutex()); }

// Non-client insets of a window: border and caption.
RECT NonClientInsets(const WindowRecord& rec);
// A visible top-level window about to be hidden or destroyed: the other
// top-level windows it covers paint again. Call without the table lock.
void InvalidateCoveredBy(HWND hwnd);
// Screen position of the window's client origin. Caller holds the lock.
POINT ClientOriginOnScreen(const WindowRecord& rec);

}  // namespace plat::detail
