#pragma once
// The "Airspace" page of the map page being edited: whether airspaces show,
// and for each of the 32 types up to which map scale its area and border are
// drawn, its colour (outline and fill), width and fill; labels, filled
// alarms, inactive airspaces; and the altitude above which every airspace is
// hidden (for all pages). Switching the type keeps the edits of the one left.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/message/msgmap.h"
#include "settings/common/SettingsPage.h"

class CColourPicker;
class CMapPage;
class CThicknessPicker;
class CUnitConverter;
struct ComboTableRow;

class CPageAirspace : public CSettingsPage {
 public:
  CPageAirspace(CSettings& settings, CUnitConverter& units);
  ~CPageAirspace() override;
  bool OnInitDialogBody() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool Store() override;
  void OnTypeChanged();
  void OnDefaults();
  DECLARE_MESSAGE_MAP()

 private:
  void FillPage();
  void FillType();
  void StoreType();

  CUnitConverter& m_units;
  CMapPage* m_page = nullptr;
  std::unique_ptr<CColourPicker> m_colour;
  std::unique_ptr<CThicknessPicker> m_width;
  std::vector<ComboTableRow> m_hideAbove;
  int32_t m_shownType = 0;  // the type id the controls show
  int m_typeIndex = -1;
  int m_visibleIndex = -1;
  int m_borderIndex = -1;
  int m_fillIndex = -1;
  int m_hideAboveIndex = -1;
  int m_show = 0;
  int m_labels = 0;
  int m_fillWarned = 0;
  int m_hideInactive = 0;
};

void RegisterAirspaceTemplates();

// The "Hide airspace above" rows for the altitude unit: "None" (no value),
// then round altitudes in metres or feet, values in metres.
std::vector<ComboTableRow> HideAirspaceAboveRows(bool feet);
