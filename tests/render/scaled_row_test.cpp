/*
 * Tests CopyScaledRow against a slow reference. Both read the same small layer: OneByOne works out
 * each row pixel's place separately, Copied runs the real function into a buffer of known bytes,
 * and the two results must agree byte for byte. Chosen rows meet the layer's edges at exact
 * positions in three pixel sizes, and random rows cover combinations nobody listed. Positions and
 * steps are fixed-point, with 4096 units to a layer pixel.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <random>
#include <vector>

#include "render/mapthread/ScaledRow.h"

namespace {

constexpr uint8_t kOld = 0x5A;  // what the row held before

// A layer whose every pixel's bytes are unlike any other's.
struct Layer {
  Layer(int w, int h, int bytes) : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, bytes * 8, Format(bytes))) {
    // The factor 13 is larger than the 7 columns of the hand-made cases, so no two pixels there
    // share a value. Pixel 2, 1 starts with 1 + 2 + 13 = 16 and its next byte is 113.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int b = 0; b < bytes; ++b) Pixel(x, y)[b] = static_cast<uint8_t>(1 + x + 13 * y + 97 * b);
  }
  ~Layer() { SDL_FreeSurface(surface); }
  static uint32_t Format(int bytes) {
    return bytes == 2 ? SDL_PIXELFORMAT_RGB565 : bytes == 3 ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_ARGB8888;
  }
  // Rows are stored upside down: picture row y is surface row h - 1 - y.
  uint8_t* Pixel(int x, int y) {
    return static_cast<uint8_t*>(surface->pixels) + (surface->h - 1 - y) * surface->pitch +
           x * surface->format->BytesPerPixel;
  }
  SDL_Surface* surface;
};

// Pixel by pixel: the layer's pixel whose square holds the row pixel's place.
std::vector<uint8_t> OneByOne(Layer& layer, const SScaledRow& row) {
  const int bytes = layer.surface->format->BytesPerPixel;
  std::vector<uint8_t> out(static_cast<size_t>(row.count) * bytes, kOld);
  for (int i = 0; i < row.count; ++i) {
    // The shift rounds down, so -1 becomes pixel -1 and counts as outside; a division by 4096
    // would give 0 and wrongly pick the first column.
    const int64_t px = (row.sx + i * row.dx) >> 12, py = (row.sy + i * row.dy) >> 12;
    uint8_t* to = &out[static_cast<size_t>(i) * bytes];
    // Outside the layer the row pixel turns to 0xFF bytes when fill is set, and otherwise keeps
    // what it held.
    if (px >= 0 && py >= 0 && px < layer.surface->w && py < layer.surface->h)
      std::memcpy(to, layer.Pixel(static_cast<int>(px), static_cast<int>(py)), bytes);
    else if (row.fill)
      std::memset(to, 0xFF, bytes);
  }
  return out;
}

std::vector<uint8_t> Copied(Layer& layer, const SScaledRow& row) {
  // One byte more than the row needs is allocated, so that a write past the end shows up as a
  // changed last byte.
  std::vector<uint8_t> out(static_cast<size_t>(row.count) * layer.surface->format->BytesPerPixel + 1, kOld);
  CopyScaledRow(*layer.surface, row, out.data());
  EXPECT_EQ(out.back(), kOld) << "written past the row";
  out.pop_back();
  return out;
}

}  // namespace

// Rows into, along, out of and past a 7x5 layer: each edge met at its last
// pixel, a step's remainder, turned and upside-down views, a row on one point.
TEST(ScaledRow, EveryRowGetsTheLayersPixelUnderEachOfItsPixels) {
  // One layer pixel in row units. On the 7-wide layer 7 * k - 1 still falls in column 6, while 7 *
  // k is the first place outside.
  constexpr int64_t k = 4096;
  const struct {
    const char* what;
    SScaledRow row;
  } cases[] = {
      {"inside, as drawn", {0, 2 * k, k, 0, 7, true}},
      {"from the left outside through the right edge", {-3 * k, 0, k, 0, 12, true}},
      {"ends on the last column's last 1/4096", {-5 * k + 1, k, k, 0, 12, true}},
      {"starts on the right edge", {7 * k - 1, k, -k, 0, 9, true}},
      {"starts just past the right edge", {7 * k, k, -k, 0, 9, true}},
      {"halved", {-k / 2, 4 * k + k / 3, k / 2, 0, 18, true}},
      {"as wide, a little turned", {0, k / 2, k, 700, 9, true}},
      {"2.5 times as coarse", {3, 3 * k, 5 * k / 2, 0, 6, true}},
      {"a quarter turn, leaving at the top", {3 * k + 7, -2 * k, 0, k, 9, true}},
      {"a quarter turn, the other way", {2 * k, 6 * k - 1, 0, -k, 9, true}},
      {"turned and scaled, crossing a corner", {-2 * k, -3 * k, 1700, 2900, 20, true}},
      {"upside down", {8 * k, 4 * k + 5, -3000, -1100, 16, true}},
      {"standing still inside", {2 * k + 9, 3 * k, 0, 0, 4, true}},
      {"standing still outside", {-1, 3 * k, 0, 0, 4, true}},
      {"outside, kept as it was", {-3 * k, -k, k, 0, 12, false}},
      {"passing below", {0, 5 * k, k, 0, 7, true}},
      {"empty", {0, 0, k, 0, 0, true}},
  };
  for (int bytes : {2, 3, 4}) {
    Layer layer(7, 5, bytes);
    for (const auto& c : cases) EXPECT_EQ(Copied(layer, c.row), OneByOne(layer, c.row)) << c.what << ", " << bytes;
  }
}

TEST(ScaledRow, RowsAtRandomMatchThePixelByPixelCopy) {
  // The fixed seed gives the same rows on each run, so a failure can be repeated.
  std::mt19937_64 random(7);
  const auto within = [&](int64_t m) { return static_cast<int64_t>(random() % (2 * m + 1)) - m; };
  Layer layer(23, 17, 2);
  for (int n = 0; n < 3000; ++n) {
    // Every fourth row is unscaled and unturned. The others step up to about 2.2 pixels either
    // way, from starts up to 40 pixels around the origin, and every third row leaves outside
    // pixels as they were.
    const bool plain = n % 4 == 0;
    const SScaledRow row{within(40 << 12), within(40 << 12), plain ? 4096 : within(9000), plain ? 0 : within(9000),
                         static_cast<int>(random() % 80), n % 3 != 0};
    ASSERT_EQ(Copied(layer, row), OneByOne(layer, row))
        << row.sx << " " << row.sy << " " << row.dx << " " << row.dy << " " << row.count;
  }
}
