#pragma once
// "NavBox properties": the look of every navbox selected on the navboxes page
// at once. Each property shows its common value, or nothing where the
// selected navboxes differ; afterwards only the properties given a value are
// written, into each navbox (and its list row on the navboxes page). Opened
// from the navboxes page on its selection, and from a long press on one
// navbox of the map.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/dialogs/VtxDialog.h"

class CBgMapButton;
class CColourPicker;
class CNavBox;
class CScreenItemListCtrl;

class CNavBoxPropDlg : public CVtxDialog {
 public:
  static constexpr int kColours = 5;  // background, frame, title, data, units
  static constexpr int kLeave = 2;    // the outline's third state

  // The list's selected rows.
  CNavBoxPropDlg(CWnd* parent, CScreenItemListCtrl& list);
  // Navboxes without a list.
  CNavBoxPropDlg(CWnd* parent, std::vector<CNavBox*> boxes);
  ~CNavBoxPropDlg() override;

  bool OnInitDialogBody() override;
  void OnOK() override;
  // After OK: writes the chosen properties into every selected navbox and its row.
  void ApplyToSelection();
  // The choices shown now written into a sample navbox (the tall template's preview).
  void PreviewChoices(CNavBox& box);

 protected:
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
  void OnOutline();
  void OnValueOnly();
  void RedrawPreview();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowCommon();
  void ReadChoices();
  void ApplyTo(CNavBox& box) const;
  void CrossPreview();
  void SetOutline(int state);
  int Outline() const;

  CScreenItemListCtrl* m_list = nullptr;
  std::vector<CNavBox*> m_boxes;
  std::vector<int> m_rows;  // the list's row of each box
  std::array<std::unique_ptr<CColourPicker>, kColours> m_pickers;
  std::unique_ptr<CBgMapButton> m_preview;
  // The results: 0 (or -1 for the fill row, kLeave for the outline) leaves a property.
  int32_t m_lines = 0;
  int32_t m_size = 0;
  int32_t m_width = 0;
  int32_t m_fill = -1;
  int32_t m_outline = kLeave;
};

void RegisterNavBoxPropTemplates();
