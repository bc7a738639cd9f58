/*
 * Makes the bytes that go into tile records, all in memory: Deflate packs a string, CheckOf gives
 * the four bytes stored behind a record, and SolidPng draws a picture through libpng, whose output
 * AppendPngBytes gathers in a string.
 */
#include "tools/tdbgen/TileData.h"

#include <png.h>
#include <zlib.h>

#include <vector>

#include "core/text/Checksum.h"

namespace tdbgen {

std::string Deflate(const std::string& bytes, bool gzipHeader) {
  // The single deflate call below has to finish the stream, so the buffer is sized for the worst
  // case beforehand.
  std::vector<uint8_t> out(compressBound(static_cast<uLong>(bytes.size())) + 64);
  z_stream z{};
  // Negative window bits ask zlib for a raw stream, without its own header and checksum.
  deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  // The length of 10 is given because the header holds zero bytes, at which a plain C string would
  // end.
  std::string result = gzipHeader ? std::string("\x1F\x8B\x08\0\0\0\0\0\0\x03", 10) : std::string();
  return result + std::string(out.begin(), out.end());
}

std::string CheckOf(const std::string& data, int adjust) {
  // Starts from 1, the initial Adler-32 value. An adjust of -1 leaves off the last byte and needs
  // data that is not empty.
  const uint32_t adler = Adler32Update(1, data.data(), data.size() + adjust);
  return std::string(reinterpret_cast<const char*>(&adler), 4);
}

namespace {

void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Given to libpng because its default flush would treat the string as a FILE.
void FlushNothing(png_structp) {}

}  // namespace

std::string SolidPng(int size, uint32_t colour, uint32_t frame) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // An error inside libpng jumps back to this point, so it must be set before the first call that
  // can fail; the caller then gets an empty string.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return std::string();
  }
  png_set_write_fn(png, &out, AppendPngBytes, FlushNothing);
  png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(static_cast<size_t>(size) * 3);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const bool edge = x == 0 || y == 0 || x == size - 1 || y == size - 1;
      const uint32_t c = edge ? frame : colour;
      // The lowest byte is red and goes first, as PNG wants it: 0x0000FF is stored as FF 00 00.
      row[3 * x] = c & 0xFF;
      row[3 * x + 1] = (c >> 8) & 0xFF;
      row[3 * x + 2] = (c >> 16) & 0xFF;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace tdbgen
