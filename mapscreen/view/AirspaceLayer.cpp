#include "mapscreen/view/AirspaceLayer.h"

#include <atomic>

namespace {
std::atomic<IWarnedAirspaceLayer*> g_layer{nullptr};
}

void SetWarnedAirspaceLayer(IWarnedAirspaceLayer* layer) { g_layer.store(layer); }
IWarnedAirspaceLayer* GetWarnedAirspaceLayer() { return g_layer.load(); }
