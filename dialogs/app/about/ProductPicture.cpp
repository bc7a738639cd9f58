#include "dialogs/app/about/ProductPicture.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include "app/ui/commands/Pictogram.h"
#include "app/ui/shell/UiHost.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/menu/resources.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

// The size the resource is drawn at when no size is asked for.
constexpr int kProductPictureOwnSize = 64;

constexpr COLORREF kPictureSky = RGB(120, 180, 235), kPictureSun = RGB(250, 200, 30);
constexpr COLORREF kPictureFarHills = RGB(110, 150, 120), kPictureNearHills = RGB(40, 110, 50);
constexpr COLORREF kPictureGlider = RGB(250, 250, 250), kPictureEdge = RGB(30, 40, 60);

void RegisterProductPictureOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterImageResource(
        kProductPictureBitmap, [](int width, int height) { return DrawProductPicture(std::min(width, height)); },
        kProductPictureOwnSize, kProductPictureOwnSize);
  });
}

// The square picture centred on a field of the colour, width x height.
MaskedImage OnField(const MaskedImage& picture, int width, int height, COLORREF field) {
  MaskedImage image;
  image.width = width;
  image.height = height;
  image.colors.assign(static_cast<size_t>(width) * height, field);
  image.opaque.assign(image.colors.size(), 1);
  const int left = (width - picture.width) / 2, top = (height - picture.height) / 2;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      if (picture.OpaqueAt(x, y)) image.colors[static_cast<size_t>((top + y) * width + left + x)] = picture.At(x, y);
  return image;
}

// The picture at a control's size. The bitmaps are kept for the run, one a size,
// under one lock: the controls that show one never delete it, and a dialog
// opened again finds its size made already.
HBITMAP ProductPictureBitmap(int width, int height) {
  static std::mutex lock;
  static std::map<std::pair<int, int>, HBITMAP> made;
  std::lock_guard guard(lock);
  HBITMAP& bitmap = made[{width, height}];
  if (bitmap) return bitmap;
  RegisterProductPictureOnce();
  const int side = std::min(width, height);
  auto* square = static_cast<HBITMAP>(LoadImage(ProgramResources(), kProductPictureBitmap, IMAGE_BITMAP, side, side, 0));
  if (!square) return nullptr;
  const MaskedImage picture = ReadMaskedImage(square, nullptr, 0, 0, side, side);
  DeleteObject(square);
  bitmap = MaskedImageColorBitmap(OnField(picture, width, height, GetSysColor(COLOR_BTNFACE)));
  return bitmap;
}

}  // namespace

MaskedImage DrawProductPicture(int size) {
  if (size <= 0) return {};
  CPictogram p(size);
  p.Box(0, 0, 32, 32, kPictureSky, kPictureEdge, 1);
  p.Disc(24, 8, 4.5, kPictureSun);
  p.Shape({{0.5, 24}, {7, 16}, {12, 20}, {19, 12}, {26, 19}, {31.5, 15}, {31.5, 31.5}, {0.5, 31.5}}, kPictureFarHills);
  p.Shape({{0.5, 28}, {10, 23}, {20, 27}, {31.5, 22}, {31.5, 31.5}, {0.5, 31.5}}, kPictureNearHills);
  // A glider seen from ahead, its wings bent up a little.
  p.Line({{3, 9}, {10.5, 11}, {18, 9}}, kPictureGlider, 1.6);
  p.Line({{10.5, 11}, {10.5, 8}}, kPictureGlider, 1.2);
  p.Disc(10.5, 11, 1.4, kPictureEdge);
  return p.Take();
}

DialogItemTemplate ProductPictureItem(int x, int y, int cx, int cy) {
  return {kProductPictureControl, L"STATIC", L"", x, y, cx, cy, WS_CHILD | WS_VISIBLE | SS_BITMAP, 0};
}

void ShowProductPicture(HWND dialog) {
  HWND control = GetDlgItem(dialog, kProductPictureControl);
  RECT client{};
  if (!control || !GetClientRect(control, &client) || client.Width() <= 0 || client.Height() <= 0) return;
  if (HBITMAP shown = ProductPictureBitmap(client.Width(), client.Height()))
    SendMessage(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(shown));
}
