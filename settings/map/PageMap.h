#pragma once
// The base map of the map page being edited: terrain detail, the colour
// scheme with its 18 element styles, shading, surface objects, the
// background colour, whether the map is drawn and quick panning. Switching to
// another scheme and back brings the page's own styles back, edits included.
#include <memory>

#include "config/mappage/MapPage.h"
#include "settings/common/SettingsPage.h"

class CColourPicker;

class CPageMap : public CSettingsPage {
 public:
  explicit CPageMap(CSettings& settings);
  ~CPageMap() override;
  bool OnInitDialogBody() override;
  // The styles the page would store (for the tests of the scheme choice).
  const ZoomStyle* WorkingStyles() const { return m_working; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool Store() override;
  void OnSchemeChanged();
  void OnProperties();
  DECLARE_MESSAGE_MAP()

 private:
  CMapPage* m_page = nullptr;
  std::unique_ptr<CColourPicker> m_background;
  ZoomStyle m_working[CMapPage::kElementStyles];
  ZoomStyle m_atFill[CMapPage::kElementStyles];
  int m_schemeAtFill = -1;
  int m_terrainAtFill = 0;
  bool m_terrainNegative = false;
  int m_terrain = 0;
  int m_scheme = -1;
  int m_shade = 0;
  int m_surface = 0;
  int m_showMap = 0;
  int m_quickPan = 0;
};

void RegisterMapTemplates();
