#pragma once
// The Warnings page's list of airspace classes and types, one row per warn
// flag with its check box; the rows carry the flag they stand for.
#include <array>

#include "app/ui/lists/VtxListCtrl.h"
#include "config/settings/SettingsGroups.h"

class CAirspaceTypeListCtrl : public CVtxListCtrl {
 public:
  using Flags = std::array<bool, kAirspaceWarnTypes>;
  // One row per type, checked when its flag is on.
  void FillRows(const Flags& flags, bool redraw);
  // Every row's check back into its flag; flags no row shows stay.
  void SaveChecks(Flags& flags) const;

 protected:
  void PreSubclassWindow() override;
};
