/*
 * Holds the constant rows behind the map pages: how each map element is drawn, and which entries
 * the orientation and terrain scheme lists offer. Element rows are found by position, with
 * g_mapElementListOrder supplying 1-based positions into g_mapElementTable. The two combo tables
 * have no stored length, so a reader walks them until the row with id -1.
 */
#include "config/mappage/PageTables.h"

#include "core/style/ComboTableRow.h"

namespace {
// Rgb puts red in the lowest byte, so kGrass is 0x388864. A major element and its minor
// counterpart share these constants and so change colour together.
constexpr plat::COLORREF kGrass = Rgb(100, 136, 56), kGrassOsm = Rgb(174, 208, 160);
constexpr plat::COLORREF kField = Rgb(112, 90, 56), kFieldOsm = Rgb(234, 216, 189);
constexpr plat::COLORREF kForest = Rgb(107, 140, 85), kForestOsm = Rgb(115, 193, 130);
constexpr plat::COLORREF kWater = Rgb(55, 131, 181), kWaterOsm = Rgb(178, 213, 241);
}  // namespace

// The position is the style index, so a row cannot be moved without giving other elements its
// style. Town, at [4], is style 5 and the one row whose brush and pen colours differ.
const MapElementRow g_mapElementTable[18] = {
    {L"Water", 45842, 100000, kWater, kWater, kWaterOsm, false},
    {L"Road", 45845, 100000, Rgb(255, 0, 0), Rgb(255, 0, 0), Rgb(127, 201, 127), false},
    {L"Rail", 45848, 100000, Rgb(128, 64, 0), Rgb(128, 64, 0), Rgb(0, 0, 0), false},
    {L"Highway", 45844, 100000, Rgb(255, 0, 0), Rgb(255, 0, 0), Rgb(128, 155, 192), false},
    {L"Town", 45841, 100000, Rgb(255, 255, 0), Rgb(192, 192, 192), Rgb(193, 193, 193), true},
    {L"Glacier", 45852, 100000, Rgb(255, 255, 255), Rgb(255, 255, 255), Rgb(255, 255, 255), true},
    {L"Forest", 45853, 100000, kForest, kForest, kForestOsm, true},
    {L"Field", 45855, 35000, kField, kField, kFieldOsm, true},
    {L"Grass", 45857, 10000, kGrass, kGrass, kGrassOsm, true},
    {L"Minor water", 45843, 10000, kWater, kWater, kWaterOsm, false},
    {L"Street", 45847, 1000, Rgb(231, 115, 60), Rgb(231, 115, 60), Rgb(220, 90, 60), false},
    {L"Minor road", 45846, 10000, Rgb(240, 70, 60), Rgb(240, 70, 60), Rgb(228, 109, 113), false},
    {L"Track", 45851, 35000, Rgb(93, 93, 93), Rgb(93, 93, 93), Rgb(180, 100, 100), false},
    {L"Airport", 45850, 35000, Rgb(93, 93, 93), Rgb(93, 93, 93), Rgb(213, 221, 189), false},
    {L"Power line", 45849, 0, Rgb(192, 192, 192), Rgb(192, 192, 192), Rgb(119, 119, 119), false},
    {L"Minor forest", 45854, 10000, kForest, kForest, kForestOsm, true},
    {L"Minor field", 45856, 10000, kField, kField, kFieldOsm, true},
    {L"Minor grass", 0, 1000, kGrass, kGrass, kGrassOsm, true},
};

// Each style index from 1 to 18 occurs exactly once. The first entry, 5, lists Town from
// g_mapElementTable[4].
const int32_t g_mapElementListOrder[18] = {5, 1, 10, 4, 2, 12, 11, 3, 15, 14, 13, 6, 7, 16, 8, 17, 9, 18};

// The stored number is independent of the row: picking "Circling north", row 0, stores 8.
const ComboTableRow g_mapOrientationTable[] = {
    {0, 45231, L"Circling north", 8}, {1, 45613, L"North up", 1},   {2, 45232, L"Pan mode", 9},
    {3, 45234, L"West up", 4},        {4, 45233, L"South up", 2},   {5, 45236, L"East up", 3},
    {6, 45595, L"Track up", 5},       {7, 45235, L"Heading up", 7}, {8, 0, L"Goal up", 6},
    {-1, 0, nullptr, 0},
};

// Rows may be reordered as long as each keeps its last number. That number skips 10: "Gray" stores
// 9 and "Open Street Maps" stores 11.
const ComboTableRow g_terrainSchemeTable[] = {
    {0, 45556, L"Ventora Default", 2}, {1, 45557, L"High Contrast", 3}, {2, 45711, L"Zebra", 4},
    {3, 45712, L"Zebra Voviva", 5},    {4, 45821, L"Mountain", 0},      {5, 45822, L"Flatland", 1},
    {6, 45823, L"Cliffs", 7},          {7, 45824, L"ICAO", 6},          {8, 45825, L"Atlas", 8},
    {9, 45826, L"Gray", 9},            {10, 45827, L"Open Street Maps", 11}, {11, 46028, L"Himalaya", 12},
    {-1, 0, nullptr, 0},
};
