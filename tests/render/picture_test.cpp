/*
 * Makes small PNG, JPEG and BMP files in memory, decodes them and compares the pictures with the
 * values they were built from. The makers and the checks share one formula, Level, so an expected
 * pixel can be recomputed from its position without stored sample files; JPEG, being lossy, uses
 * flat colours and tolerances instead. Decode joins the two halves by wrapping the bytes in a
 * memory stream and passing them on with an extension. Later tests damage the same samples by
 * cutting, overwriting or lying in headers, where a null picture is the expected refusal, and the
 * last one follows a picture through screen conversion onto a canvas.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <random>
#include <vector>

#include "core/io/StrmMem.h"
#include "render/canvas/DibCanvas.h"
#include "render/picture/DecodeImage.h"
#include "tests/render/support/canvas_pixels.h"

// After the project's headers: the library defines TRUE and FALSE as macros.
#include <jpeglib.h>

namespace {

using Bytes = std::vector<uint8_t>;

// --- samples made with the libraries' own encoders -------------------------

void PngWrite(png_structp png, png_bytep data, png_size_t length) {
  // The pointer is the Bytes object MakePng registered with png_set_write_fn, so it must outlive
  // the writing.
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Nothing to flush, as the bytes go straight into a vector.
void PngFlush(png_structp) {}

// Pixel (x, y) of a sample: channel values from its position.
uint8_t Level(int x, int y, int channel) { return static_cast<uint8_t>(x * 40 + y * 7 + channel * 60); }

// Palette samples store the index (x + y) % 4, which fits two bits; other kinds store Level
// values. The packed branch below suits one channel per pixel and values that fit the bit depth.
Bytes MakePng(int width, int height, int colorType, int bitDepth) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, PngWrite, PngFlush);
  png_set_IHDR(png, info, width, height, bitDepth, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  // The palette has to be set before png_write_info, which writes the chunks that precede the
  // pixels.
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette, 4);
  png_write_info(png, info);
  const int channels = colorType == PNG_COLOR_TYPE_RGB ? 3 : colorType == PNG_COLOR_TYPE_RGBA ? 4
                       : colorType == PNG_COLOR_TYPE_GRAY_ALPHA                              ? 2
                                                                                             : 1;
  const int bytes = bitDepth == 16 ? 2 : 1;
  std::vector<uint8_t> row(static_cast<size_t>(width) * channels * bytes);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < channels; ++c) {
        const uint8_t v = colorType == PNG_COLOR_TYPE_PALETTE ? (x + y) % 4 : Level(x, y, c);
        if (bitDepth < 8) {  // packed, first pixel in the high bits
          // At depth 2 a byte holds four pixels: x = 0 shifts by 6, x = 1 by 4, x = 3 by 0, and x
          // = 4 starts the next byte at 6 again.
          const int perByte = 8 / bitDepth, shift = 8 - bitDepth * (x % perByte + 1);
          // The row buffer is reused for every line and filled with |=, so a byte is cleared at
          // its first pixel or bits of the line above would remain.
          if (x % perByte == 0) row[x / perByte] = 0;
          row[x / perByte] |= static_cast<uint8_t>(v << shift);
          continue;
        }
        uint8_t* p = &row[(x * channels + c) * bytes];
        // PNG stores 16-bit samples high byte first, so the expected level goes into p[0].
        p[0] = v;
        if (bytes == 2) p[1] = 0x5A;  // the low byte is dropped
      }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

Bytes MakeJpeg(int width, int height, bool grey) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // With a null buffer the library allocates the memory itself and the caller frees it. Buffer and
  // size are final after jpeg_finish_compress, so the copy is taken after that.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = grey ? 1 : 3;
  info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on in_color_space, so it is set first; the quality call then adjusts the
  // tables made here.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(width) * info.input_components);
  while (info.next_scanline < info.image_height) {
    // Flat colour blocks survive compression nearly unchanged: red on top, blue below.
    const bool top = info.next_scanline < static_cast<unsigned>(height / 2);
    for (int x = 0; x < width; ++x) {
      if (grey) {
        row[x] = top ? 200 : 50;
      } else {
        row[x * 3] = top ? 220 : 10;
        row[x * 3 + 1] = 20;
        row[x * 3 + 2] = top ? 10 : 230;
      }
    }
    JSAMPROW r = row.data();
    // This call advances next_scanline, which is what ends the loop.
    jpeg_write_scanlines(&info, &r, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Bytes out(buffer, buffer + size);
  free(buffer);
  return out;
}

// memcpy allows fields at unaligned offsets, such as the file size at 2. Values go out in the
// machine's byte order, which must be little-endian to match BMP.
void Put16(Bytes& b, size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); }
void Put32(Bytes& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }

// A 24-bit BMP of width x height, bottom-up unless topDown.
Bytes MakeBmp(int width, int height, bool topDown = false) {
  // Rows are padded to a multiple of four bytes: width 3 needs 9 and takes 12, width 1 needs 3 and
  // takes 4.
  const int stride = (width * 3 + 3) & ~3;
  Bytes b(54 + static_cast<size_t>(stride) * height, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<uint32_t>(b.size()));
  // Pixels start after the 14-byte file header and the 40-byte info header.
  Put32(b, 10, 54);
  Put32(b, 14, 40);
  Put32(b, 18, width);
  // A negative height marks rows stored from the top down.
  Put32(b, 22, topDown ? -height : height);
  Put16(b, 26, 1);
  Put16(b, 28, 24);
  for (int line = 0; line < height; ++line) {
    const int row = topDown ? line : height - 1 - line;  // row in the file of picture line `line`
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &b[54 + row * stride + x * 3];
      p[0] = Level(x, line, 2);  // blue, green, red
      p[1] = Level(x, line, 1);
      p[2] = Level(x, line, 0);
    }
  }
  return b;
}

// The stream ends with this call, and often the bytes soon after, so the tests read pixels the
// picture must hold by itself.
std::unique_ptr<CDibImage> Decode(const wchar_t* ext, const Bytes& bytes, uint32_t offset = 0) {
  CStrmMem stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return DecodeImageByExtension(ext, &stream, offset);
}

// Pixel of a 24-bit picture at picture line y.
plat::COLORREF Rgb24(const CDibImage& image, int x, int y) {
  const uint8_t* p = image.Line(y) + x * 3;
  return plat::RGB(p[2], p[1], p[0]);
}

// The extension, matched without regard to case, picks the decoder: JPEG bytes named .png are
// refused rather than recognised by content.
TEST(PictureTest, ExtensionsChooseTheDecoder) {
  const Bytes jpeg = MakeJpeg(8, 8, false);
  for (const wchar_t* ext : {L".jpeg", L".JPG", L".Jpg", L".jpg"}) EXPECT_NE(Decode(ext, jpeg), nullptr);
  EXPECT_EQ(Decode(L".gif", jpeg), nullptr);
  EXPECT_EQ(Decode(L".png", jpeg), nullptr);
  EXPECT_EQ(DecodeImageByExtension(L".jpg", nullptr, 0), nullptr);
}

// Alpha is dropped and palettes are expanded, so the results have either 8 bits (grey) or 24
// (colour).
TEST(PictureTest, PngKinds) {
  const struct {
    const char* name;
    int colorType, bitDepth, bpp;
  } cases[] = {{"rgb", PNG_COLOR_TYPE_RGB, 8, 24},        {"rgb16", PNG_COLOR_TYPE_RGB, 16, 24},
               {"rgba", PNG_COLOR_TYPE_RGBA, 8, 24},      {"grey", PNG_COLOR_TYPE_GRAY, 8, 8},
               {"grey16", PNG_COLOR_TYPE_GRAY, 16, 8},    {"greyalpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, 8},
               {"palette", PNG_COLOR_TYPE_PALETTE, 8, 24}, {"palette2", PNG_COLOR_TYPE_PALETTE, 2, 24}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto image = Decode(L".png", MakePng(5, 3, c.colorType, c.bitDepth));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 5);
    EXPECT_EQ(image->GetHeight(), 3);
    EXPECT_EQ(image->GetBitsPerPixel(), c.bpp);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        if (c.colorType == PNG_COLOR_TYPE_PALETTE) {
          // COLORREF keeps red in the low byte, so 0x0000FF is the red of palette entry 0.
          const plat::COLORREF expected[4] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF};
          EXPECT_EQ(Rgb24(*image, x, y), expected[(x + y) % 4]);
        } else if (c.bpp == 8) {
          EXPECT_EQ(image->Line(y)[x], Level(x, y, 0));
        } else {
          // Levels wrap at 256, for example Level(4, 2, 2) = 294 becomes 38; both sides use the
          // same function, so they still agree.
          EXPECT_EQ(Rgb24(*image, x, y), plat::RGB(Level(x, y, 0), Level(x, y, 1), Level(x, y, 2)));
        }
      }
  }
}

TEST(PictureTest, GreyPicturesGetAGreyPalette) {
  auto image = Decode(L".png", MakePng(4, 4, PNG_COLOR_TYPE_GRAY, 8));
  ASSERT_NE(image, nullptr);
  const plat::BITMAPINFO* info = image->GetInfo();
  EXPECT_EQ(info->bmiColors[0].rgbRed, 0);
  EXPECT_EQ(info->bmiColors[128].rgbGreen, 128);
  EXPECT_EQ(info->bmiColors[255].rgbBlue, 255);
}

TEST(PictureTest, JpegColourAndGrey) {
  auto colour = Decode(L".jpg", MakeJpeg(16, 16, false));
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(colour->GetBitsPerPixel(), 24);
  const plat::COLORREF top = Rgb24(*colour, 8, 2), bottom = Rgb24(*colour, 8, 13);
  EXPECT_NEAR(plat::GetRValue(top), 220, 8);
  EXPECT_NEAR(plat::GetBValue(top), 10, 8);
  EXPECT_NEAR(plat::GetBValue(bottom), 230, 8);
  auto grey = Decode(L".jpg", MakeJpeg(16, 16, true));
  ASSERT_NE(grey, nullptr);
  EXPECT_EQ(grey->GetBitsPerPixel(), 8);
  EXPECT_NEAR(grey->Line(2)[8], 200, 4);
  EXPECT_NEAR(grey->Line(13)[8], 50, 4);
}

TEST(PictureTest, BmpRowsPaddingAndOrientation) {
  for (bool topDown : {false, true}) {
    auto image = Decode(L".bmp", MakeBmp(3, 4, topDown));
    ASSERT_NE(image, nullptr) << topDown;
    EXPECT_EQ(image->GetHeight(), 4);
    EXPECT_EQ(image->GetStride(), 12);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(Rgb24(*image, x, y), plat::RGB(Level(x, y, 0), Level(x, y, 1), Level(x, y, 2))) << topDown;
  }
  auto one = Decode(L".bmp", MakeBmp(1, 1));
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->GetStride(), 4);
  // The picture may start at an offset inside the stream.
  Bytes shifted(7, 0xEE);
  const Bytes bmp = MakeBmp(2, 2);
  shifted.insert(shifted.end(), bmp.begin(), bmp.end());
  // The offset equals the seven filler bytes. Offset 0 meets filler instead of the signature, and
  // 5000 lies beyond the 77 bytes of the stream.
  EXPECT_NE(Decode(L".bmp", shifted, 7), nullptr);
  EXPECT_EQ(Decode(L".bmp", shifted, 0), nullptr);
  EXPECT_EQ(Decode(L".bmp", shifted, 5000), nullptr);
}

TEST(PictureTest, BmpHeadersThatLieAreRefusedOrBounded) {
  struct Damage {
    const char* name;
    size_t at;
    uint32_t value;
    bool decodes;
  };
  // Each case overwrites one header field of an otherwise valid 102-byte file; `at` is the field's
  // byte offset.
  const Damage cases[] = {
      {"pixel offset past the end", 10, 100000, false},
      {"pixel offset inside the header", 10, 20, false},
      {"negative pixel offset", 10, 0xFFFFFFF0u, false},
      {"info header larger than the offset", 14, 5000, false},
      {"huge width", 18, 0x7FFFFFFF, false},
      {"zero width", 18, 0, false},
      {"unknown depth", 28, 7, false},
      {"compressed", 30, 1, false},
      {"file size far too large", 2, 0x7FFFFFFF, true},  // copies only what the file holds
      {"file size too small", 2, 60, true},
      {"height larger than the data", 22, 400, true},  // rows missing from the file stay empty
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.name);
    Bytes bmp = MakeBmp(3, 4);
    // The depth is a two-byte field; a four-byte write would spill into the compression field at
    // 30.
    if (d.at == 28)
      Put16(bmp, d.at, static_cast<uint16_t>(d.value));
    else
      Put32(bmp, d.at, d.value);
    EXPECT_EQ(Decode(L".bmp", bmp) != nullptr, d.decodes);
  }
  EXPECT_EQ(Decode(L".bmp", Bytes{'B', 'M', 0, 0}), nullptr);
  EXPECT_EQ(Decode(L".bmp", Bytes{}), nullptr);
}

TEST(PictureTest, DamagedPngAndJpegFailCleanly) {
  const Bytes png = MakePng(6, 6, PNG_COLOR_TYPE_RGB, 8), jpeg = MakeJpeg(16, 16, false);
  // The cuts leave nothing, the bare signature, part of the header chunk, half the file, and a
  // file lacking its 12-byte end chunk plus one checksum byte.
  for (size_t cut : {size_t(0), size_t(8), size_t(30), png.size() / 2, png.size() - 13}) {
    Bytes b(png.begin(), png.begin() + static_cast<long>(cut));
    EXPECT_EQ(Decode(L".png", b), nullptr) << cut;
  }
  for (size_t cut : {size_t(2), size_t(100), jpeg.size() / 3}) {
    Bytes b(jpeg.begin(), jpeg.begin() + static_cast<long>(cut));
    Decode(L".jpg", b);  // a truncated scan may still give a picture; it must not end the process
  }
  Bytes notJpeg(200, 0x42);
  EXPECT_EQ(Decode(L".jpg", notJpeg), nullptr);
  // A fixed seed repeats the same damage on every run. The results are not compared, since damaged
  // bytes may still decode; the rounds just have to finish.
  std::mt19937 random(7);
  for (int round = 0; round < 100; ++round) {
    for (const Bytes* sample : {&png, &jpeg}) {
      Bytes b = *sample;
      // The first 8 bytes stay intact, so a PNG keeps its signature and the damage reaches the
      // code behind that check.
      for (int k = 0; k < 6; ++k) b[8 + random() % (b.size() - 8)] = static_cast<uint8_t>(random());
      Decode(sample == &png ? L".png" : L".jpg", b);
    }
    Bytes bmp = MakeBmp(5, 5);
    // Hits offsets 2 to 61: the headers after "BM" and the first eight pixel bytes.
    for (int k = 0; k < 4; ++k) bmp[2 + random() % 60] = static_cast<uint8_t>(random());
    Decode(L".bmp", bmp);
  }
}

TEST(PictureTest, ConvertedPicturesDrawOnACanvas) {
  auto image = ConvertToScreenFormat(Decode(L".bmp", MakeBmp(3, 4)));
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(IsRgb565Image(image.get()));
  EXPECT_TRUE(IsScreenFormatImage(image.get()));
  CDibCanvas canvas(std::move(image));
  const plat::COLORREF p = mvtest::PixelAt(canvas, 2, 3);
  // RGB565 keeps five bits of red and blue and six of green, hence steps of 8 and 4 as tolerances.
  EXPECT_NEAR(plat::GetRValue(p), Level(2, 3, 0), 8);
  EXPECT_NEAR(plat::GetGValue(p), Level(2, 3, 1), 4);
  EXPECT_NEAR(plat::GetBValue(p), Level(2, 3, 2), 8);
}

}  // namespace
