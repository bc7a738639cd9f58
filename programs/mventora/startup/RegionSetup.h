#pragma once
// The set-up wizard of a new profile on a device that carries region data
// ("\ResidentFlash\Airfields and Airspace"): the pilot picks the language
// (when more than one is offered) and the region, whose waypoint and
// airspace files the new profile takes before it is loaded.
#include "programs/mventora/ProfileFiles.h"

class CProfileArchive;

// True when the pilot chose a region.
bool RunRegionSetup(CProfileArchive& archive, CAppSettingsStore& store, const OnScreenRunner& onScreen);
