/*
 * Keeps the registered terrain and wind objects as two separate atomic pointers, each swapped or
 * read without a lock and neither owned here.
 */
#include "waypoints/target/TargetEnvironment.h"

#include <atomic>

namespace {

std::atomic<const ITerrainElevation*> g_terrain{nullptr};
std::atomic<ITargetWind*> g_wind{nullptr};

}  // namespace

void SetTargetTerrain(const ITerrainElevation* terrain) { g_terrain.store(terrain); }
void SetTargetWind(ITargetWind* wind) { g_wind.store(wind); }
const ITerrainElevation* GetTargetTerrain() { return g_terrain.load(); }
ITargetWind* GetTargetWind() { return g_wind.load(); }
