#pragma once
// The rows the navboxes were flowed into reach the map view's right edge: the
// room a row leaves is shared among its boxes by their widths. A row is one
// band of shown navboxes side by side from the left edge, packed or already
// spread; a row the pilot arranged otherwise is left as it is. UI thread only.
#include <cstdint>
#include <vector>

class CCanvas;
class CMapPage;
class CMapSym;

enum class ENavBoxRowFit { kPacked, kSpread };

// Each row that qualifies gets its boxes packed at their cell widths or spread
// across the width; except (may be null) is not counted in any row.
void FitNavBoxRows(CMapPage& page, CCanvas* canvas, int32_t viewWidth, int32_t viewHeight, ENavBoxRowFit fit,
                   const CMapSym* except = nullptr);

// The rows that lie side by side from the left edge without a gap, as
// flowing and spreading leave them: taken before the places change screen.
using NavBoxRowList = std::vector<std::vector<CMapSym*>>;
NavBoxRowList FlowedNavBoxRows(CMapPage& page);
// Those rows after their boxes were laid out on another screen: packed again
// from the left edge at their new widths (a row that no longer fits is left),
// so that the spread that follows fills the row instead of keeping the old
// screen's pixel places.
void RepackNavBoxRows(const NavBoxRowList& rows, int32_t viewWidth, int32_t viewHeight);
