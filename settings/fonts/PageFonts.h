#pragma once
// The "Fonts" page: the fonts of the map page being edited (map, airspace,
// waypoints, navboxes, symbols, warnings, traffic, task) and the four
// program-wide ones (statistics, list items, tools). The selected font is
// changed as the pilot works, with a sample; Cancel of the sheet puts it back.
#include <memory>
#include <vector>

#include "platform/ui/message/msgmap.h"
#include "settings/common/SettingsPage.h"
#include "settings/fonts/FaceSizes.h"

class CColourPicker;
class CFontDesc;
class CMapPage;

class CPageFonts : public CSettingsPage {
 public:
  explicit CPageFonts(CSettings& settings);
  ~CPageFonts() override;
  bool OnInitDialogBody() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool Store() override;
  void OnItemChanged();
  void OnFaceChanged();
  void OnSizeChanged();
  void OnStyleChanged();
  void OnDefaults();
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  void FillItems();
  void ShowItem();
  void FillSizes(int points);
  const SFaceEntry* FaceAt(int row);
  void RenewSample();
  CFontDesc* Selected();

  CMapPage* m_page = nullptr;
  std::unique_ptr<CColourPicker> m_colour;
  std::vector<int> m_itemIds;  // the item combo's rows
  std::vector<SFaceEntry> m_faces;  // the face combo's item data indexes these
  std::vector<int> m_sizes;         // the size combo's rows
  int m_shownItem = -1;        // the row shown
  int m_itemIndex = -1;
  int m_faceIndex = -1;
  int m_sizeIndex = -1;
  int m_bold = 0;
  int m_italic = 0;
  int m_underline = 0;
  int m_outline = 0;
  plat::HFONT m_sample = nullptr;
};

void RegisterFontsTemplates();

// Font height (logical units) of a point size at the screen's dots per inch, and back.
int FontHeightForPoints(int points, int dpi);
int FontPointsForHeight(int height, int dpi);
