#pragma once
// The "OLC && FAI area" page of the map page being edited: how the optimised
// flight and the FAI triangle area show (on or off, colour, width, fill, km
// lines, the optimised triangle, rotating on a tap), how many turnpoints the
// optimiser uses, and "Rotate", which turns the FAI area at once.
#include <memory>
#include <string>

#include "platform/ui/message/msgmap.h"
#include "settings/common/SettingsPage.h"

class CColourPicker;
class CMapPage;
class CThicknessPicker;

class CPageOpt : public CSettingsPage {
 public:
  explicit CPageOpt(CSettings& settings);
  ~CPageOpt() override;
  bool OnInitDialogBody() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool Store() override;
  void OnRotate();
  DECLARE_MESSAGE_MAP()

 private:
  CMapPage* m_page = nullptr;
  std::unique_ptr<CColourPicker> m_optColour;
  std::unique_ptr<CThicknessPicker> m_optWidth;
  std::unique_ptr<CColourPicker> m_faiColour;
  int m_showOpt = 0;
  std::wstring m_legs;
  int m_showTriangle = 0;
  int m_showFai = 0;
  int m_fillIndex = -1;
  int m_kmLines = 0;
  int m_clickFai = 0;
};

void RegisterOptTemplates();
