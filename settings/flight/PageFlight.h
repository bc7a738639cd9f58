#pragma once
// The "Track && Target" page of the map page being edited: how the flown
// trace (style, colour, width, length), the current track vector, the line to
// the target and the distance circles are drawn, and whether they show.
#include <array>
#include <memory>
#include <string>

#include "settings/common/SettingsPage.h"

class CColourPicker;
class CMapPage;
class CThicknessPicker;

class CPageFlight : public CSettingsPage {
 public:
  explicit CPageFlight(CSettings& settings);
  ~CPageFlight() override;
  bool OnInitDialogBody() override;

  static constexpr int kLines = 4;  // trace, track vector, target, distance circles

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool Store() override;

 private:
  CMapPage* m_page = nullptr;
  std::array<std::unique_ptr<CColourPicker>, kLines> m_colours;
  std::array<std::unique_ptr<CThicknessPicker>, kLines> m_widths;
  std::array<int, kLines> m_show{};
  int m_terrain = 0;
  int m_styleIndex = -1;
  std::wstring m_length;
};

void RegisterFlightTemplates();
