/*
 * Keeps the warned airspace drawer and the tap query in two independent atomic pointers, each null
 * until registered, so callers must check before use.
 */
#include "mapscreen/view/AirspaceLayer.h"

#include <atomic>

namespace {
std::atomic<IWarnedAirspaceLayer*> g_layer{nullptr};
std::atomic<TapAirspacesSource> g_tapSource{nullptr};
}

void SetWarnedAirspaceLayer(IWarnedAirspaceLayer* layer) { g_layer.store(layer); }
IWarnedAirspaceLayer* GetWarnedAirspaceLayer() { return g_layer.load(); }

void SetTapAirspacesSource(TapAirspacesSource source) { g_tapSource.store(source); }
TapAirspacesSource GetTapAirspacesSource() { return g_tapSource.load(); }
