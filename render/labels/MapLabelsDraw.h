#pragma once
// Draws collected map labels over a map picture, keeping them apart with a
// label grid: terrain names (source 1) with a small town marker in the page's
// "Map" font, airspace labels (source 2) in its "Airspace" font.
#include <vector>

#include "render/labels/MapLabel.h"

class CCanvas;
class CLabelGrid;
class CMapPage;
class CProjection;

// sourceMask: bit 1 terrain names, bit 2 airspace labels.
void DrawMapLabels(CCanvas& canvas, const CMapPage* page, const CProjection& projection,
                   const std::vector<CMapLabel>& labels, CLabelGrid& grid, int sourceMask);
