/*
 * Creates a wrapper object for an existing window by lower-casing its class name and looking that
 * up in a table of control classes. The object is given the window's handle and passes to the
 * caller as its owner; a class not in the table gets a plain CWnd.
 */
#include "platform/ui/window/wrapper_factory.h"

#include <cwctype>
#include <string>

#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/controls/controls.h"

namespace {

// Gives every control class a creator of the same function type, so one table can hold them all.
template <class T>
std::unique_ptr<CWnd> Make() {
  return std::make_unique<T>();
}

std::unique_ptr<CWnd> ByClass(const std::wstring& name) {
  struct Entry {
    const wchar_t* name;
    std::unique_ptr<CWnd> (*make)();
  };
  // Names here must be lower case: the comparison is exact and the caller has already lower-cased
  // the name.
  static const Entry kEntries[] = {
      {L"button", &Make<CButton>},          {L"edit", &Make<CEdit>},
      {L"combobox", &Make<CComboBox>},      {L"listbox", &Make<CListBox>},
      {L"static", &Make<CStatic>},          {L"scrollbar", &Make<CScrollBar>},
      {L"syslistview32", &Make<CListCtrl>}, {L"msctls_updown32", &Make<CSpinButtonCtrl>},
      {L"msctls_trackbar32", &Make<CSliderCtrl>}, {L"msctls_progress32", &Make<CProgressCtrl>},
      {L"systabcontrol32", &Make<CTabCtrl>}, {L"toolbarwindow32", &Make<CToolBarCtrl>},
      {L"sysheader32", &Make<CHeaderCtrl>},
  };
  for (const Entry& e : kEntries) {
    if (name == e.name) return e.make();
  }
  return std::make_unique<CWnd>();
}

}  // namespace

std::unique_ptr<CWnd> MakeWrapperFor(plat::HWND hwnd) {
  std::wstring name = plat::GetClassName(hwnd);
  for (wchar_t& c : name) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  auto wrapper = ByClass(name);
  wrapper->m_hWnd = hwnd;
  return wrapper;
}
