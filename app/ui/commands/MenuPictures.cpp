#include "app/ui/commands/MenuPictures.h"

#include <algorithm>

#include "app/ui/commands/Pictogram.h"
#include "app/ui/commands/PictureTable.h"
#include "platform/ui/menu/resources.h"

using plat::COLORREF;
using plat::RGB;

namespace {

constexpr int kOwnSize = 32;

constexpr COLORREF kInk = RGB(40, 40, 40), kWhite = RGB(255, 255, 255), kGrey = RGB(150, 150, 150);
constexpr COLORREF kBlue = RGB(30, 90, 200), kSky = RGB(140, 190, 240), kRed = RGB(210, 30, 30);
constexpr COLORREF kGreen = RGB(20, 150, 60), kPale = RGB(170, 225, 170), kOrange = RGB(240, 140, 0);
constexpr COLORREF kYellow = RGB(250, 205, 0), kBrown = RGB(150, 90, 40), kDark = RGB(20, 60, 30);

// A person: the head's top at (x, y), 24 high at scale 1, outlined in white
// so that one in front of another stays apart.
void Pilot(CPictogram& p, double x, double y, double scale, COLORREF colour) {
  const auto at = [&](double dx, double dy) { return SPictoPoint{x + dx * scale, y + dy * scale}; };
  p.Shape({at(-8, 25), at(-7, 15), at(-3, 12), at(3, 12), at(7, 15), at(8, 25)}, colour, kWhite, 1);
  p.Disc(x, y + 5 * scale, 5 * scale, colour, kWhite, 1);
}

// By key of the menu item table.
const SPictureRow kPictures[] = {
    {29001, [](CPictogram& p) { p.Letters(L"\u2699", 16, 16, 30, kInk); }, 0},  // settings: a gear
    {29013, [](CPictogram& p) {  // input: a receiver's mast and its signal
       p.Line({{16, 30}, {16, 13}}, kInk, 3);
       p.Disc(16, 12, 3, kInk);
       p.Arc(16, 12, 7, 30, 150, kBlue);
       p.Arc(16, 12, 12, 35, 145, kBlue);
     }, 0},
    {29010, [](CPictogram& p) {  // polar: a sink curve over its axes
       p.Line({{4, 3}, {4, 28}, {29, 28}}, kInk, 2);
       p.Line({{7, 10}, {11, 8}, {15, 8.5}, {19, 11}, {23, 16}, {27, 23}}, kBlue, 3);
     }, 0},
    {29007, [](CPictogram& p) {  // navboxes: four boxes of values
       for (double x : {3.0, 17.0})
         for (double y : {5.0, 18.0}) {
           p.Box(x, y, x + 12, y + 10, kWhite, kBlue, 2);
           p.Line({{x + 3, y + 5}, {x + 9, y + 5}}, kInk, 2);
         }
     }, 0},
    {29021, [](CPictogram& p) {  // display options: a ticked and an empty box
       p.Box(3, 4, 13, 14, kWhite, kInk, 2);
       p.Line({{5, 9}, {8, 12}, {12, 5}}, kGreen, 2.5);
       p.Line({{16, 9}, {29, 9}}, kInk, 2.5);
       p.Box(3, 18, 13, 28, kWhite, kInk, 2);
       p.Line({{16, 23}, {29, 23}}, kInk, 2.5);
     }, 0},
    {29022, [](CPictogram& p) {  // map orientation: a compass needle
       p.Shape({{16, 2}, {22, 16}, {10, 16}}, kRed, kRed, 1);
       p.Shape({{16, 30}, {22, 16}, {10, 16}}, kWhite, kInk, 1.5);
       p.Disc(16, 16, 2, kInk);
     }, 0},
    {29023, [](CPictogram& p) {  // zoom: a magnifier
       p.Line({{20, 20}, {29, 29}}, kInk, 4.5);
       p.Disc(13, 13, 10, kWhite, kInk, 3);
       p.Line({{8, 13}, {18, 13}}, kInk, 2.5);
       p.Line({{13, 8}, {13, 18}}, kInk, 2.5);
     }, 0},
    {29024, [](CPictogram& p) {  // wind: a wind sock on its pole
       p.Line({{5, 3}, {5, 30}}, kInk, 2.5);
       p.Shape({{6, 5}, {28, 9}, {28, 15}, {6, 19}}, kOrange);
       p.Shape({{13, 6.3}, {20, 7.6}, {20, 16.4}, {13, 17.7}}, kWhite);
     }, 0},
    {29025, [](CPictogram& p) { p.Letters(L"Mc", 16, 16, 17, kBlue); }, 0},  // MacCready
    {29030, [](CPictogram& p) {  // add waypoint: a flag and a plus
       p.Line({{8, 4}, {8, 30}}, kInk, 2.5);
       p.Shape({{9, 4}, {24, 9}, {9, 14}}, kRed);
       p.Line({{19, 22}, {30, 22}}, kGreen, 3);
       p.Line({{24.5, 16.5}, {24.5, 27.5}}, kGreen, 3);
     }, 0},
    {29031, [](CPictogram& p) {  // team: two pilots
       Pilot(p, 21, 3, 1, kGrey);
       Pilot(p, 11, 7, 1, kBlue);
     }, 0},
    {29026, [](CPictogram& p) {  // go to: an arrow into a target
       p.Disc(20, 20, 10, kWhite, kRed, 2.5);
       p.Disc(20, 20, 5, kRed);
       p.Line({{2, 2}, {12, 12}}, kInk, 3);
       p.Head({2, 2}, {18, 18}, 8, kInk);
     }, 0},
    {29027, [](CPictogram& p) {  // task: a triangle with its points
       p.Line({{6, 26}, {16, 5}, {27, 24}, {6, 26}}, kBlue, 2.5);
       p.Disc(6, 26, 3, kRed);
       p.Disc(16, 5, 3, kRed);
       p.Disc(27, 24, 3, kRed);
     }, 0},
    {29028, [](CPictogram& p) {  // about: an "i" in a disc
       p.Disc(16, 16, 14, kBlue);
       p.Letters(L"i", 16, 16, 22, kWhite);
     }, 0},
    {29029, [](CPictogram& p) {  // exit: the power sign
       p.Arc(16, 17, 11, 120, 420, kRed, 3.5);
       p.Line({{16, 3}, {16, 16}}, kRed, 3.5);
     }, 0},
    {29038, [](CPictogram& p) {  // save settings: a diskette
       p.Shape({{4, 4}, {24, 4}, {28, 8}, {28, 28}, {4, 28}}, kBlue);
       p.Box(8, 17, 24, 28, kWhite);
       p.Box(10, 4, 21, 11, RGB(210, 210, 210));
     }, 0},
    {29039, [](CPictogram& p) {  // switch profile: a pilot and a turning arrow
       Pilot(p, 8, 5, 0.85, kInk);
       p.ArcArrow(23, 16, 7, 90, 360, kGreen, 3);
     }, 0},
    {29035, [](CPictogram& p) {  // menu: three bars
       for (double y : {6.0, 14.0, 22.0}) p.Box(4, y, 28, y + 4, kInk);
     }, 0},
    {29033, [](CPictogram& p) {  // thermal assistant: a circle round a rising arrow
       p.Arc(16, 16, 12, 0, 360, kOrange, 3);
       p.Line({{16, 26}, {16, 12}}, kRed, 3);
       p.Head({16, 20}, {16, 5}, 8, kRed);
       p.Disc(28, 16, 2.5, kInk);
     }, 0},
    {30335, [](CPictogram& p) {  // FAI area: a shaded triangle
       p.Shape({{4, 26}, {28, 26}, {16, 5}}, kPale, kGreen, 2);
       p.Letters(L"FAI", 16, 20, 8, kInk);
     }, 0},
    {30336, [](CPictogram& p) {  // rotate the FAI area: a triangle under a turning arrow
       p.Shape({{7, 27}, {25, 27}, {16, 13}}, kPale, kGreen, 2);
       p.ArcArrow(16, 16, 12, 20, 160, kInk, 2.5);
     }, 0},
    {29037, [](CPictogram& p) {  // radar points: a radar screen with two targets
       p.Disc(16, 16, 14, kDark, kGreen, 2);
       p.Arc(16, 16, 8, 0, 360, kGreen, 1.5);
       p.Line({{16, 16}, {26, 6}}, kGreen, 2);
       p.Disc(22, 21, 2.2, kYellow);
       p.Disc(10, 11, 2.2, kYellow);
     }, 0},
    {29040, [](CPictogram& p) {  // a wireless link: waves both ways from a dot
       p.Disc(16, 16, 3, kBlue);
       for (double r : {8.0, 13.0}) {
         p.Arc(16, 16, r, -45, 45, kBlue);
         p.Arc(16, 16, r, 135, 225, kBlue);
       }
     }, 0},
    {29042, [](CPictogram& p) {  // the recorder wizard: a recorder and a star
       p.Box(3, 14, 19, 29, kGrey, kInk, 2);
       p.Box(6, 17, 16, 22, kSky);
       p.Shape({{21, 2}, {22.9, 7.3}, {28.6, 7.5}, {24.1, 11}, {25.7, 16.5}, {21, 13.3}, {16.3, 16.5}, {17.9, 11},
                {13.4, 7.5}, {19.1, 7.3}},
               kYellow, kInk, 1);
     }, 0},
    {30329, [](CPictogram& p) {  // next map: a map sheet and an arrow on
       p.Box(3, 6, 20, 26, kPale, kInk, 2);
       p.Line({{5, 22}, {10, 14}, {17, 17}}, kBlue, 2);
       p.Shape({{22, 9}, {30, 16}, {22, 23}}, kRed);
     }, 0},
    {30328, [](CPictogram& p) {  // info page: a page of lines
       p.Box(6, 3, 26, 29, kWhite, kInk, 2);
       for (double y : {9.0, 14.0, 19.0}) p.Line({{10, y}, {22, y}}, kInk, 2);
       p.Line({{10, 24}, {17, 24}}, kInk, 2);
     }, 0},
    {30327, [](CPictogram& p) {  // statistics page: a bar chart
       p.Box(5, 18, 10, 28, kBlue);
       p.Box(12, 10, 17, 28, kGreen);
       p.Box(19, 14, 24, 28, kOrange);
       p.Box(26, 5, 30, 28, kRed);
       p.Line({{2, 29}, {30, 29}}, kInk, 2);
     }, 0},
    {29043, [](CPictogram& p) {  // logbook: a book
       p.Box(6, 3, 27, 29, kBrown, kInk, 2);
       p.Line({{10, 3}, {10, 29}}, kInk, 2);
       p.Box(14, 8, 24, 14, kWhite);
     }, 0},
    {29049, [](CPictogram& p) {  // download the last flight: an arrow into a tray
       p.Line({{16, 3}, {16, 15}}, kBlue, 4);
       p.Head({16, 10}, {16, 24}, 10, kBlue);
       p.Line({{4, 19}, {4, 28}, {28, 28}, {28, 19}}, kInk, 3);
     }, 0},
    {29054, [](CPictogram& p) {  // NOTAMs: a warning sign
       p.Shape({{16, 3}, {30, 28}, {2, 28}}, kYellow, kInk, 2);
       p.Letters(L"!", 16, 19, 15, kInk);
     }, 0},
};

const SPictureRow* Find(int32_t id) {
  for (auto table : {MenuItemPictures(), SettingsPagePictures()})
    for (const SPictureRow& row : table)
      if (row.id == id) return &row;
  return nullptr;
}

}  // namespace

std::span<const SPictureRow> MenuItemPictures() { return kPictures; }

plat::MaskedImage DrawMenuPicture(int32_t key, int size) {
  const SPictureRow* row = Find(key);
  if (row && !row->draw) row = Find(row->sameAs);
  if (!row || !row->draw || size <= 0) return {};
  CPictogram canvas(size);
  row->draw(canvas);
  return canvas.Take();
}

void RegisterMenuPictures() {
  for (auto table : {MenuItemPictures(), SettingsPagePictures()})
    for (const SPictureRow& row : table) {
      const int32_t id = row.id;
      plat::RegisterImageResource(
          id, [id](int width, int height) { return DrawMenuPicture(id, std::min(width, height)); }, kOwnSize,
          kOwnSize);
    }
}

void UnregisterMenuPictures() {
  for (auto table : {MenuItemPictures(), SettingsPagePictures()})
    for (const SPictureRow& row : table) plat::RemoveImageResource(row.id);
}
