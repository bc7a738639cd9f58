#pragma once
// The on-screen keyboard: a full dialog with large keys in which the pilot
// types the text of another control (with gloves and a stylus): any edit of a
// dialog through its "Keyb" soft key, or a text of its own when there is no
// target. Three layouts ("Page"), a backspace, and the target's limits (its
// maximum length, digits only) refused with the reason shown under the text.
// A target that takes waypoints (it answers the query 0x47D (2, 1)) turns the
// keyboard into a waypoint picker: the typed text completes to the first
// waypoint name, only keys that continue a name are enabled, "<<" and ">>"
// step through the names, and OK hands the waypoint to the target.
// Over a dialog it docks at the bottom as the input panel (the dialog makes
// room above it) while the field it types into stays in sight.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/dialogs/VtxDialog.h"
#include "dialogs/app/keyboard/KeyboardText.h"
#include "dialogs/app/keyboard/KeyboardWaypoints.h"

class CWpEnumMid;

inline constexpr int kKeyboardEditId = 1068;
inline constexpr int kBackspaceId = 1069;
inline constexpr int kFirstKeyId = 1070;
inline constexpr int kPrevNameId = 1113;
inline constexpr int kNextNameId = 1114;
inline constexpr int kKeyboardReasonId = 1115;
inline constexpr int kPageId = 1327;
inline constexpr int kKeyboardMenuBar = 188;

class CKeyboardDlg : public CVtxDialog {
 public:
  CKeyboardDlg(CWnd* parent, plat::HWND target, bool fullScreen);
  ~CKeyboardDlg() override;
  void SetTitle(std::wstring title) { m_kbTitle = std::move(title); }
  // The text after OK.
  const std::wstring& GetText() const { return m_text.Text(); }
  int Layout() const { return m_layout; }

  bool OnInitDialog() override;
  bool OnInitDialogBody() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void DockUnderTarget();
  void Undock();
  void LabelKeys();
  void LayoutKeys();
  void ShowText();
  void TakeSelection();
  void StartWaypointMode();
  // The current waypoint after an edit: completed (the rest of its name
  // selected) or only looked up.
  void FindWaypoint(bool complete);
  void StepWaypoint(int step);
  void UpdateKeyHints();
  void HandOverWaypoint();

  plat::HWND m_target;
  std::wstring m_kbTitle;
  CKeyboardText m_text;
  int m_layout = 0;
  bool m_readOnly = false;
  bool m_docked = false;
  plat::HFONT m_bigFont = nullptr;
  // Waypoint mode: the snapshot sorted by name, their display names, the
  // current one (-1 none).
  CWpEnumMid* m_waypoints = nullptr;
  std::vector<std::wstring> m_names;
  int m_current = -1;
  CKeyHints m_hints;
};

void RegisterKeyboardTemplates();
