#pragma once
// What the settings' page and zoom changes do to the map view: the pane view
// draws its frame again at once (the page slide is not animated).
#include "config/settings/Settings.h"

class CMapViewHooks : public CSettings::IViewHooks {
 public:
  void ShowPageTransition(int32_t) override {}
  void PageChanged() override;
  void ZoomChanged() override;
};
