#pragma once
// The data of one tile record: a wind grid's decoded bytes, deflated (behind a
// gzip member header when asked), or a bitmap tile as PNG; and the Adler-32
// check stored after a record of a version 2 container.
#include <cstring>
#include <string>

#include "render/datalayer/WindGrid.h"

namespace tdbgen {

// The decoded bytes of an n x n wind grid whose cells come from a function.
template <class F>
std::string WindTile(int n, int border, int firstCentre, F cell) {
  std::string out(8 + size_t(n) * n * 16, '\0');
  const uint16_t size = static_cast<uint16_t>(n), b = static_cast<uint16_t>(border);
  std::memcpy(&out[0], &size, 2);
  std::memcpy(&out[2], &b, 2);
  std::memcpy(&out[4], &firstCentre, 4);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const WindCell c = cell(i, j);
      std::memcpy(&out[8 + 16 * (size_t(j) * n + i)], &c.speed, 8);
      std::memcpy(&out[8 + 16 * (size_t(j) * n + i) + 8], &c.direction, 8);
    }
  return out;
}

// Raw deflate, with a gzip member header in front when asked.
std::string Deflate(const std::string& bytes, bool gzipHeader);
// The Adler-32 of the data's first length + adjust bytes, as stored.
std::string CheckOf(const std::string& data, int adjust);
// A PNG picture of size x size pixels of one colour (0xBBGGRR) with a frame of
// another one pixel wide; empty when it cannot be made.
std::string SolidPng(int size, uint32_t colour, uint32_t frame);

}  // namespace tdbgen
