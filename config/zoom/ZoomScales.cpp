/*
 * Holds the tables of zoom and threshold distances and turns their rows into display text and
 * metres, and a distance into the nearest row. UpdateZoomScaleTexts writes the unit-dependent
 * texts into the tables themselves, and FindZoomScaleIndex then compares the distance of each row
 * with the one asked for. That distance is parsed from the row's text, so the choice follows what
 * the user sees. The tables are shared, writable state: a cached text keeps the unit it was made
 * in until an update with force.
 */
#include "config/zoom/ZoomScales.h"

#include <cmath>
#include <cstdio>

#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/locale/Localization.h"
#include "core/style/ScreenScale.h"
#include "core/text/FormatText.h"

namespace {

constexpr int32_t kTarget = 45216;

ZoomScaleRow g_threshold[] = {
    {0, 45319, L"never", 0, {}}, {1, 0, nullptr, 1, {}},   {2, 0, nullptr, 2, {}},    {3, 0, nullptr, 5, {}},
    {4, 0, nullptr, 10, {}},     {5, 0, nullptr, 20, {}},  {6, 0, nullptr, 35, {}},   {7, 0, nullptr, 50, {}},
    {8, 0, nullptr, 100, {}},    {9, 0, nullptr, 200, {}}, {10, 0, nullptr, 500, {}},
    {11, 45320, L"always", 999999, {}}, {-1, 0, nullptr, 0, {}},
};
ZoomScaleRow g_threshold2[] = {
    {0, 45990, L"keep", 0, {}}, {1, 0, nullptr, 0.1, {}}, {2, 0, nullptr, 0.2, {}}, {3, 0, nullptr, 0.5, {}},
    {4, 0, nullptr, 1, {}},     {5, 0, nullptr, 2, {}},   {6, 0, nullptr, 5, {}},   {7, 0, nullptr, 10, {}},
    {-1, 0, nullptr, 0, {}},
};
// Rows need not be sorted, as the nearest search reads the whole table. The Target row counts as
// -102 x 1000 = -102000 m, so with kilometre rows only distances below about -51000 m select it.
ZoomScaleRow g_mapZoom[] = {
    {0, 0, nullptr, 2, {}},   {1, 0, nullptr, 5, {}},   {2, 0, nullptr, 10, {}},  {3, 0, nullptr, 20, {}},
    {4, 0, nullptr, 35, {}},  {5, 0, nullptr, 50, {}},  {6, 0, nullptr, 100, {}}, {7, 0, nullptr, 200, {}},
    {8, kTarget, L"Target", -102, {}}, {9, 0, nullptr, 0.1, {}}, {10, 0, nullptr, 0.2, {}}, {11, 0, nullptr, 0.5, {}},
    {12, 0, nullptr, 1, {}},  {13, 0, nullptr, 500, {}}, {14, 0, nullptr, 999, {}}, {-1, 0, nullptr, 0, {}},
};
ZoomScaleRow g_acroZoom[] = {
    {0, 0, nullptr, 0.1, {}}, {1, 0, nullptr, 0.2, {}}, {2, 0, nullptr, 0.5, {}}, {3, 0, nullptr, 1, {}},
    {4, 0, nullptr, 2, {}},   {5, 0, nullptr, 3, {}},   {6, 0, nullptr, 4, {}},   {7, 0, nullptr, 5, {}},
    {8, 0, nullptr, 10, {}},  {9, 0, nullptr, 20, {}},  {10, 0, nullptr, 50, {}}, {11, 0, nullptr, 100, {}},
    {12, kTarget, L"Target", -102, {}}, {13, 0, nullptr, 200, {}}, {14, 0, nullptr, 500, {}},
    {-1, 0, nullptr, 0, {}},
};
ZoomScaleRow g_tallZoom[] = {
    {0, 0, nullptr, 1, {}},   {1, 0, nullptr, 2, {}},   {2, 0, nullptr, 5, {}},   {3, 0, nullptr, 10, {}},
    {4, 0, nullptr, 20, {}},  {5, 0, nullptr, 35, {}},  {6, 0, nullptr, 50, {}},  {7, 0, nullptr, 100, {}},
    {8, 0, nullptr, 200, {}}, {9, 0, nullptr, 500, {}}, {10, 0, nullptr, 999, {}},
    {11, kTarget, L"Target", -102, {}}, {12, 0, nullptr, 0.1, {}}, {13, 0, nullptr, 0.2, {}},
    {14, 0, nullptr, 0.5, {}}, {-1, 0, nullptr, 0, {}},
};

// Must stay in the order of ZoomScaleTableId, whose values index it.
ZoomScaleRow* const kTables[] = {g_threshold, g_threshold2, g_mapZoom, g_acroZoom, g_tallZoom};

const CUnitQuantity* DistanceUnit() { return g_activeUnits ? &g_activeUnits->Quantity(EQuantity::Distance) : nullptr; }

// Values below 1 need the decimal, since the int cast would turn 0.5 into 0. Without active units
// the text is in km: 0.5 gives "0.5km" and 35 gives "35km".
std::wstring RowText(double value) {
  const CUnitQuantity* unit = DistanceUnit();
  const std::wstring name = unit ? unit->unitName : L"km";
  // The rows are the built-in tables' own values, all far inside an int.
  if (value < 1) return FormattedText(L"%0.1f%ls", value, name.c_str());
  if (value < 1000) return FormattedText(L"%d%ls", static_cast<int>(value), name.c_str());
  return FormattedText(L"%d %ls", static_cast<int>(value), name.c_str());
}

bool IsGenerated(const ZoomScaleRow& row) { return row.textId == 0 && row.value >= 0; }


}  // namespace

std::wstring ZoomScaleRowText(const ZoomScaleRow& row) {
  if (!IsGenerated(row)) {
    std::wstring text;
    Translate(text, row.textId, row.fixedText ? row.fixedText : L"");
    return text;
  }
  // Empty until UpdateZoomScaleTexts has run for the row's table.
  return row.text;
}

ZoomScaleRow* GetBuiltinZoomTable(int32_t which) {
  return which >= 0 && which < static_cast<int32_t>(std::size(kTables)) ? kTables[which] : nullptr;
}

ZoomScaleRow* GetZoomScaleTable() {
  if (g_settings && g_settings->acro.boxValid) return g_acroZoom;
  if (GetScreenKind() == kScreenTallPortrait) return g_tallZoom;
  return g_mapZoom;
}

// A named row is worth value x 1000 in any unit: "always" gives 999999000 m. Other rows parse
// their text with the unit's factor; an empty text is generated for this call only and not stored.
// Without active units the value counts as km.
double ZoomScaleRowDistance(const ZoomScaleRow& row) {
  if (row.textId != 0) return row.value * 1000.0;
  const CUnitQuantity* unit = DistanceUnit();
  const std::wstring text = row.text.empty() ? RowText(row.value) : row.text;
  if (!g_activeUnits || !unit) return row.value * 1000.0;
  return g_activeUnits->ParseDistance(text, unit->factor);
}

int32_t FindZoomScaleIndex(double distance, ZoomScaleRow* table) {
  if (!table) table = g_threshold;
  int32_t index = -1;
  double best = 0;
  for (int32_t i = 0; table[i].id >= 0; ++i) {
    const double gap = std::fabs(ZoomScaleRowDistance(table[i]) - distance);
    // The strict comparison keeps the earlier row on a tie: with kilometre rows, 15000 m lies 5000
    // m from both 10 and 20 of g_threshold and gives index 4. A table without rows gives -1.
    if (index < 0 || gap < best) {
      index = i;
      best = gap;
    }
  }
  return index;
}

void UpdateZoomScaleTexts(bool force, double distance, int32_t& index, ZoomScaleRow* table) {
  if (!table) table = g_threshold;
  for (int32_t i = 0; table[i].id >= 0; ++i) {
    ZoomScaleRow& row = table[i];
    if (IsGenerated(row) && (force || row.text.empty())) row.text = RowText(row.value);
  }
  // Comes after the loop because the search reads the texts just written.
  index = FindZoomScaleIndex(distance, table);
}

void FreeZoomScaleTexts(ZoomScaleRow* table, bool all) {
  if (!table) return;
  for (int32_t i = 0; table[i].id >= 0; ++i) {
    // Swapping with a temporary gives up the string's storage, which clear() may keep. The next
    // update generates the emptied texts again, even without force.
    if (all || IsGenerated(table[i])) std::wstring().swap(table[i].text);
  }
}

void FreeAllZoomScaleTexts() {
  for (ZoomScaleRow* table : kTables) FreeZoomScaleTexts(table, false);
}
