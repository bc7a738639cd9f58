/*
 * Binds each built-in class name to the ControlProc instance of its control type, so a window
 * created under that name gets the matching state object at WM_NCCREATE and has its later messages
 * handled there. Registration must precede the first control window; call_once lets it run a
 * single time even when several threads ask at once.
 */
#include "platform/ui/controls/control_classes.h"

#include <mutex>

#include "platform/ui/controls/button_control.h"
#include "platform/ui/controls/combo_control.h"
#include "platform/ui/controls/combo_list.h"
#include "platform/ui/controls/header_control.h"
#include "platform/ui/controls/edit_control.h"
#include "platform/ui/controls/listview_control.h"
#include "platform/ui/controls/range_controls.h"
#include "platform/ui/controls/static_control.h"
#include "platform/ui/controls/tab_control.h"
#include "platform/ui/controls/toolbar_control.h"

namespace plat {
namespace {

void Register(const wchar_t* name, WNDPROC proc) {
  WNDCLASS wc;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name;
  RegisterClass(wc);
}

}  // namespace

bool RegisterControlClasses() {
  static std::once_flag once;
  // A local that the lambda sets by reference. Later calls skip the lambda and return false, which
  // means already registered rather than failed.
  bool registered = false;
  std::call_once(once, [&registered] {
    using namespace ctl;
    // The control type is fixed here at compile time, so a new control needs its own line with its
    // class name.
    Register(L"Static", &ControlProc<StaticControl>);
    Register(L"Button", &ControlProc<ButtonControl>);
    Register(L"Edit", &ControlProc<EditControl>);
    Register(L"ComboBox", &ControlProc<ComboControl>);
    Register(L"ListBox", &ControlProc<ListBoxControl>);
    Register(L"SysListView32", &ControlProc<ListViewControl>);
    Register(L"msctls_updown32", &ControlProc<UpDownControl>);
    Register(L"msctls_trackbar32", &ControlProc<TrackbarControl>);
    Register(L"msctls_progress32", &ControlProc<ProgressControl>);
    Register(L"ScrollBar", &ControlProc<ScrollBarControl>);
    Register(L"SysTabControl32", &ControlProc<TabControl>);
    Register(L"ToolbarWindow32", &ControlProc<ToolbarControl>);
    Register(L"SysHeader32", &ControlProc<HeaderControl>);
    Register(L"ComboLBox", &ControlProc<ComboListControl>);
    registered = true;
  });
  return registered;
}

}  // namespace plat
