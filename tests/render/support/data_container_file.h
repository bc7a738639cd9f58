#pragma once
// Data-layer container files for tests: a meta text and wind tiles (deflated,
// optionally behind a gzip member header), with or without Adler-32 checks.
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/text/Checksum.h"
#include "render/datalayer/WindGrid.h"
#include "tests/render/support/tile_store_file.h"

namespace mvtest {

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
inline std::string Deflate(const std::string& bytes, bool gzipHeader) {
  std::vector<uint8_t> out(compressBound(static_cast<uLong>(bytes.size())) + 64);
  z_stream z{};
  deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  std::string result = gzipHeader ? std::string("\x1F\x8B\x08\0\0\0\0\0\0\x03", 10) : std::string();
  return result + std::string(out.begin(), out.end());
}

// The Adler-32 check stored after a record: of its first length + adjust bytes.
inline std::string CheckOf(const std::string& data, int adjust) {
  const uint32_t adler = Adler32Update(1, data.data(), data.size() + adjust);
  return std::string(reinterpret_cast<const char*>(&adler), 4);
}

}  // namespace mvtest
