#pragma once
// What the settings' page and zoom changes do to the map view: the page shown
// slides out of the pane view, which then draws its frame again at once.
#include "config/settings/Settings.h"

class CMapViewHooks : public CSettings::IViewHooks {
 public:
  void ShowPageTransition(int32_t direction) override;
  void PageChanged() override;
  void ZoomChanged() override;
};
