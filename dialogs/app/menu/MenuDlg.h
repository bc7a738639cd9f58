#pragma once
// The big-button menu: a full-screen grid (or list) of large buttons built
// from an item table, paged with "<Prev" and "Next>", for stylus and keys.
// Mode 0 picks one row, mode 1 picks one with the current value marked, mode
// 2 switches check rows on and off (their values, 1.0 or 0.0, are written
// back into the caller's table as the pilot taps them).
//
// A row's value: between -100 and 0 (both excluded) hides it; above -1000 and
// at most -200 shows it disabled unless the callback decides.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/dialogs/VtxDialog.h"
#include "core/style/ComboTableRow.h"

class CFlatButton;

inline constexpr int kMenuEscId = 1083;
inline constexpr int kMenuPrevId = 1084;
inline constexpr int kMenuNextId = 1085;
inline constexpr int kMenuFirstItemId = 1086;
inline constexpr int kMenuLastItemId = 1101;

enum class MenuLayout { kGrid = 0, kList = 1 };
enum MenuCode : int32_t { kMenuToggled = 1, kMenuEnabled = 2 };

// callback(code, row): for kMenuEnabled whether the row's button is enabled;
// kMenuToggled after a check row changed (its value already written).
using MenuCallback = std::function<bool(int32_t code, int32_t row)>;

class CMenuDlg : public CVtxDialog {
 public:
  // The table ends with a row whose id is negative; it outlives the dialog.
  // A size factor below 0.1 becomes 1.7.
  CMenuDlg(CWnd* parent, ComboTableRow* table, double current, int32_t mode, double sizeFactor = 0,
           MenuCallback callback = nullptr, MenuLayout layout = MenuLayout::kGrid);
  ~CMenuDlg() override;

  void SetTitle(std::wstring title) { m_menuTitle = std::move(title); }
  // The chosen row, -1 when none.
  int32_t GetSelectedIndex() const { return m_selection; }
  int32_t FirstShownRow() const { return m_first; }
  int32_t ButtonsPerPage() const { return m_perPage; }
  // The check states of the page shown again from the table (a callback changed another row).
  void RefreshChecks() { FillPage(); }

  bool OnInitDialogBody() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
  void OnOK() override;

 private:
  void FillPage();
  void LayoutButtons();
  // Each shown item's icon and font for its button's size.
  void FitButtons();
  std::wstring RowText(int32_t row) const;
  bool RowEnabled(int32_t row) const;
  bool Matches(int32_t row) const;

  ComboTableRow* m_table;
  double m_current;
  int32_t m_mode;
  double m_sizeFactor;
  MenuCallback m_callback;
  MenuLayout m_layout;
  std::wstring m_menuTitle;
  int32_t m_selection = -1;
  int32_t m_rows = 0;
  int32_t m_first = 0;
  int32_t m_perPage = 1;
  plat::HFONT m_bigFont = nullptr;
  plat::HFONT m_templateFont = nullptr;  // the item buttons' own
  std::vector<std::unique_ptr<CFlatButton>> m_buttons;  // ids 1083 .. 1101 that exist
};

// The menu-icon options of the global settings file, set at start-up: 2 no
// icons, 4 icons at their own size, 8 both only for buttons wider than three
// times their height. A row shows the picture whose id is its text id.
void SetMenuIconOptions(uint32_t flags);
// The side a row's icon is drawn at in a button of that size: 0 its own
// size, -1 none.
int32_t MenuIconSide(int32_t pictureId, int width, int height);

// The six templates (grid and list, each portrait, landscape and tall); once.
void RegisterMenuTemplates();
// Hidden rows (value between -100 and 0) never show; -1000 < value <= -200 is disabled.
bool IsMenuRowHidden(double value);
bool IsMenuRowDisabled(double value);

// One row chosen from a table (ended by a negative id) with the row of current
// marked, in list form under the title; -1 when none was chosen.
int32_t ChooseMenuRow(CWnd* parent, const ComboTableRow* table, double current, const std::wstring& title);
