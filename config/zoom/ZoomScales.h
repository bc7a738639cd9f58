#pragma once
// The zoom-scale tables offered in map-zoom and threshold combo boxes. Rows
// without a text id are distances in the user's distance unit whose texts are
// generated on demand; rows with one are named choices worth value x 1000 m.
#include <cstdint>
#include <string>

#include "platform/os/types.h"

struct ZoomScaleRow {
  int32_t id;  // negative ends a table
  int32_t textId;
  const wchar_t* fixedText;
  double value;
  std::wstring text;  // generated text of an unnamed row
};

enum ZoomScaleTableId : int32_t { kThresholdTable, kThresholdTable2, kMapZoomTable, kAcroZoomTable, kTallZoomTable };
ZoomScaleRow* GetBuiltinZoomTable(int32_t which);

// The map zoom table for the aerobatic box (when valid), a tall portrait
// screen, or else the standard one.
ZoomScaleRow* GetZoomScaleTable();
// Generates missing texts (all unnamed ones with force) in the current unit;
// index = the row nearest the distance in metres. A null table is the
// threshold table.
void UpdateZoomScaleTexts(bool force, double distance, int32_t& index, ZoomScaleRow* table);
int32_t FindZoomScaleIndex(double distance, ZoomScaleRow* table);
// The row's distance in metres.
double ZoomScaleRowDistance(const ZoomScaleRow& row);
void FreeZoomScaleTexts(ZoomScaleRow* table, bool all);
void FreeAllZoomScaleTexts();

// The text a combo box shows for the row: its named choice translated, or the
// generated distance.
std::wstring ZoomScaleRowText(const ZoomScaleRow& row);
