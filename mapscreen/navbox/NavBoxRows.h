#pragma once
// The rows the navboxes were flowed into reach the map view's right edge: the
// room a row leaves is shared among its boxes by their widths. A row is one
// band of shown navboxes side by side from the left edge, packed or already
// spread; a row the pilot arranged otherwise is left as it is. UI thread only.
#include <cstdint>

class CCanvas;
class CMapPage;
class CMapSym;

enum class ENavBoxRowFit { kPacked, kSpread };

// Each row that qualifies gets its boxes packed at their cell widths or spread
// across the width; except (may be null) is not counted in any row.
void FitNavBoxRows(CMapPage& page, CCanvas* canvas, int32_t viewWidth, int32_t viewHeight, ENavBoxRowFit fit,
                   const CMapSym* except = nullptr);
