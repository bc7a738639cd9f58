#pragma once
// A grid over the bounding boxes of a snapshot's items, answering per fix
// which items lie near a position without looking at the others. Built once
// per snapshot (by the thread that owns the snapshot); queries allocate
// nothing once the caller's result vector has grown.
#include <cstdint>
#include <vector>

#include "airspace/item/AirspaceItem.h"

class CItfEnum;

class CAirspaceIndex {
 public:
  // Indexes the boxes of the snapshot's items by their positions in it.
  void Build(CItfEnum& snapshot);
  void Clear();
  // Positions of the items whose box comes within distance metres of the
  // position, ascending, each once.
  void Query(double lon, double lat, double distance, std::vector<int32_t>& out) const;
  int32_t GetItemCount() const { return static_cast<int32_t>(m_boxes.size()); }
  int32_t GetSourceChangeCount() const { return m_changeCount; }

 private:
  static constexpr int kColumns = 1800;  // 0.2 degree cells
  static constexpr int kRows = 900;
  // Items covering more cells than this are tested on every query instead.
  static constexpr int kLargeCells = 400;

  static int Column(double lon);
  static int Row(double lat);
  void AddCells(int32_t position, const CGeoBox& box);

  std::vector<CGeoBox> m_boxes;
  // (cell, position) pairs sorted by cell; the cell's items are one range.
  std::vector<uint64_t> m_cells;
  std::vector<int32_t> m_large;
  int32_t m_changeCount = 0;
};
