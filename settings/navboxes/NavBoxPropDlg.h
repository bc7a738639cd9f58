#pragma once
// "NavBox properties": the look of every navbox selected on the navboxes page
// at once. Each property shows its common value, or nothing where the
// selected navboxes differ; afterwards only the properties given a value are
// written, into each navbox and its list row.
#include <array>
#include <cstdint>
#include <memory>

#include "app/ui/dialogs/VtxDialog.h"

class CColourPicker;
class CNavBox;
class CScreenItemListCtrl;

class CNavBoxPropDlg : public CVtxDialog {
 public:
  static constexpr int kColours = 5;  // background, frame, title, data, units
  static constexpr int kLeave = 2;    // the outline's third state

  CNavBoxPropDlg(CWnd* parent, CScreenItemListCtrl& list);
  ~CNavBoxPropDlg() override;

  bool OnInitDialogBody() override;
  void OnOK() override;
  // After OK: writes the chosen properties into every selected navbox and its row.
  void ApplyToSelection();

 protected:
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
  void OnOutline();
  void OnValueOnly();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowCommon();
  void CrossPreview();
  void SetOutline(int state);
  int Outline() const;

  CScreenItemListCtrl& m_list;
  std::array<std::unique_ptr<CColourPicker>, kColours> m_pickers;
  // The results: 0 (or -1 for the fill row, kLeave for the outline) leaves a property.
  int32_t m_lines = 0;
  int32_t m_size = 0;
  int32_t m_width = 0;
  int32_t m_fill = -1;
  int32_t m_outline = kLeave;
};

void RegisterNavBoxPropTemplates();
