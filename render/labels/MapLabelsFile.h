#pragma once
// The user's labels file "Labels0.txt": one label a line, fields separated by
// TAB (double quotes quote a field): longitude and latitude in degrees, the
// text, a type and a size. The loaded list is read by the drawing threads and
// written only while they are stopped.
#include <string>
#include <vector>

#include "core/geo/GeoShapes.h"
#include "render/labels/MapLabel.h"

class CLabelDensityGrid;
class CConverterBase;

// Empties the list, then reads the file: lines with fewer than five fields or
// a number that does not parse (in the converter's locale) are skipped.
void LoadMapLabelsFile(const std::wstring& path, CConverterBase& converter, std::vector<CMapLabel>& list);
// Copies the labels strictly inside the area that the grid takes, with kind | 0x1000.
void CollectLabelsInArea(const std::vector<CMapLabel>& list, const GeoRect& area, std::vector<CMapLabel>& out,
                         CLabelDensityGrid& grid);
// The program's list.
std::vector<CMapLabel>& GetMapLabelsList();
