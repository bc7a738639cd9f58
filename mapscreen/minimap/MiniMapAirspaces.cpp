/*
 * Keeps one plain factory pointer and calls it for a layer on request; the result is null without
 * one.
 */
#include "mapscreen/minimap/MiniMapAirspaces.h"

namespace {
MiniMapAirspacesFactory g_miniMapAirspacesFactory = nullptr;
}

void SetMiniMapAirspacesFactory(MiniMapAirspacesFactory factory) { g_miniMapAirspacesFactory = factory; }

std::unique_ptr<IMiniMapAirspaces> MakeMiniMapAirspaces() {
  return g_miniMapAirspacesFactory ? g_miniMapAirspacesFactory() : nullptr;
}
