#pragma once
// One waypoint edited on a private copy: name (with ready-made names for a
// point made in flight), code, style, elevation, position (also as UTM),
// runway, frequency and description; "+" and "-" step the focused number.
// Only OK and "Goto" write the copy back into the shared point and mark the
// waypoints changed, so the exit saves them; "Del" removes the point.
//
// Use (the point share-locked by the caller; the dialog drops that lock and
// the caller releases its reference afterwards):
//   CWpEditDlg edit(parent, point);
//   edit.DoModal();   // 1 OK, 2 Cancel (also after Del), 6 Goto
#include <cstdint>

#include "app/ui/dialogs/ScaledFonts.h"
#include "app/ui/dialogs/VtxDialog.h"
#include "waypoints/point/WpItem.h"

class CWpBase;

inline constexpr int32_t kWpEditMenuBar = 257;
inline constexpr int kWpEditNameId = 1023;
inline constexpr int kWpEditCodeId = 1072;
inline constexpr int kWpEditStyleId = 1024;
inline constexpr int kWpEditUtmId = 1083;
inline constexpr int kWpEditDescriptionId = 1085;
inline constexpr int kWpEditDeleteId = 1148;
inline constexpr int kWpEditStepIds[4] = {1146, 1147, 1149, 1150};  // large up, small up, small down, large down
inline constexpr int kWpEditGotoCommand = 30106;

class CWpEditDlg : public CVtxDialog {
 public:
  CWpEditDlg(CWnd* parent, CWpBase* point);
  ~CWpEditDlg() override;

  bool IsDeleted() const { return m_deleted; }
  const CWpItem& Copy() const { return m_copy; }
  // Reads every field into the copy; false (focus on the field) at the first
  // that does not parse, or for a name another point carries (checkDuplicates).
  bool Validate(bool checkDuplicates);
  // Validate with the duplicate check, then the copy written into the point.
  bool Apply();

  bool OnInitDialogBody() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  bool PreTranslateMessage(plat::MSG* msg) override;
  void OnOK() override;

 private:
  void MakeFonts();
  void FillNames();
  void FillStyles();
  void ShowFields();
  void Step(int kind);
  void Delete();
  void Utm();
  bool Field(int id, double& value, int kind);

  CWpBase* m_point;
  CWpItem m_copy;
  int m_field = -1;
  bool m_deleted = false;
  bool m_landscape = false;
  CScaledFonts m_fonts;  // made first: the controls use them until the dialog goes
};

// The frame's command 30130: a new point "AP_hh:mm" at the map's cursor (the
// pan centre, else the aircraft) with the terrain's elevation, added to the
// waypoints unless the pilot cancels (then false).
bool RunNewPointCommand(CWnd* parent);

void RegisterWpEditTemplates();
