#pragma once
// The "Units" page: the display unit of every quantity, the coordinate style,
// the UTC offset and the daylight limit. It edits a units object of its own,
// a copy of the pilot's; OK hands it to the sheet's owner, which puts it in
// force for the whole program at once (change bit 0x4000). The UTC offset is
// one global setting, set when the sheet acts.
#include <array>

#include "core/geo/UnitConverter.h"
#include "platform/ui/message/msgmap.h"
#include "settings/common/PageForm.h"
#include "settings/common/SettingsPage.h"

class CPageUnits : public CSettingsPage {
 public:
  static constexpr int kUnitLists = 11;
  static constexpr pageform::Templates kMainTemplates{146, 10012, 11012};

  // chosen receives the page's units on OK. templates: the page's dialogs
  // (the recorder wizard builds it on its own, without the daylight list).
  CPageUnits(CSettings& settings, const CUnitConverter& active, CUnitConverter& chosen,
             const pageform::Templates& templates = kMainTemplates);
  bool OnInitDialogBody() override;
  void Act() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool Store() override;
  void OnMetric();
  void OnImperial();
  void OnBritish();
  DECLARE_MESSAGE_MAP()

 private:
  void SelectUnitLists();

  const CUnitConverter& m_active;
  CUnitConverter& m_chosen;
  CUnitConverter m_units;  // the page's own, shown and changed by the lists
  std::array<int, kUnitLists> m_unitIndex{};
  int m_ballastIndex = -1;
  int m_coordIndex = -1;
  int m_utcIndex = -1;
  int m_daylightIndex = -1;
};

void RegisterUnitsTemplates();
// The page's rows on the wizard's templates: without the daylight list.
void RegisterWizardUnitsTemplates(const pageform::Templates& templates);
// The UTC offset rows: "Auto" (-100), then the zones from UTC-12 to UTC+15.
const ComboTableRow* UtcOffsetRows();
