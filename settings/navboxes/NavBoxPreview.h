#pragma once
// The navbox dialog's preview (tall screens only): two sample navboxes over
// the current map (white before the map is drawn), the first as every navbox
// looks at the bottom, the second in the middle with the dialog's current choices.
#include "platform/ui/controls/controls.h"

class CMapNavBox;
class CNavBoxPropDlg;

class CBgMapButton : public CButton {
 public:
  explicit CBgMapButton(CNavBoxPropDlg& dialog);
  ~CBgMapButton() override;
  void DrawItem(plat::DRAWITEMSTRUCT* di) override;

 private:
  void MakeSamples();

  CNavBoxPropDlg& m_dialog;
  // Items of no page, referenced by the button alone.
  CMapNavBox* m_plain = nullptr;
  CMapNavBox* m_chosen = nullptr;
};
