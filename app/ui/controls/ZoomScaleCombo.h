#pragma once
// The zoom-scale tables in combo boxes.
#include <cstdint>

#include "config/zoom/ZoomScales.h"

// Combo boxes: filled with the rows (row index as item data), the nearest
// row selected; the value of an item is its row's distance in metres.
void FillZoomScaleCombo(plat::HWND combo, double distance, int32_t& index, bool force, ZoomScaleRow* table);
double GetZoomScaleComboValue(plat::HWND combo, int32_t item, ZoomScaleRow* table);
