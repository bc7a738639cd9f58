// The settings pages' pictograms, by the page's text id (the pages whose id is
// also a menu key have the menu item's picture).
#include "app/ui/commands/Pictogram.h"
#include "app/ui/commands/PictureTable.h"

using plat::COLORREF;
using plat::RGB;

namespace {

constexpr COLORREF kPagePicturesInk = RGB(40, 40, 40), kPagePicturesWhite = RGB(255, 255, 255), kPagePicturesGrey = RGB(150, 150, 150);
constexpr COLORREF kPagePicturesBlue = RGB(30, 90, 200), kPagePicturesSky = RGB(140, 190, 240), kPagePicturesRed = RGB(210, 30, 30);
constexpr COLORREF kPagePicturesGreen = RGB(20, 150, 60), kPagePicturesPale = RGB(170, 225, 170), kPagePicturesYellow = RGB(250, 205, 0);
constexpr COLORREF kPagePicturesBrown = RGB(150, 90, 40), kPurple = RGB(170, 0, 170), kRose = RGB(250, 200, 200);

// A glider seen from above, its nose at (x, y), span and length `size`.
void Glider(CPictogram& p, double x, double y, double size, COLORREF colour, double width) {
  p.Line({{x - size / 2, y + size * 0.25}, {x + size / 2, y + size * 0.25}}, colour, width);
  p.Line({{x, y}, {x, y + size}}, colour, width);
  p.Line({{x - size / 5, y + size * 0.95}, {x + size / 5, y + size * 0.95}}, colour, width * 0.8);
}

const SPictureRow kPages[] = {
    {29002, [](CPictogram& p) {  // map: a sheet with a river and a place
       p.Box(3, 5, 29, 27, kPagePicturesPale, kPagePicturesInk, 2);
       p.Line({{5, 24}, {12, 14}, {20, 18}, {27, 8}}, kPagePicturesBlue, 2.5);
       p.Disc(20, 10, 2.5, kPagePicturesRed);
     }, 0},
    {29003, [](CPictogram& p) {  // airspace: an outlined zone
       p.Shape({{4, 10}, {16, 4}, {28, 10}, {26, 26}, {8, 28}}, kRose, kPagePicturesRed, 2.5);
     }, 0},
    {29004, [](CPictogram& p) {  // waypoints: a list of symbols
       p.Disc(7, 7, 3, kPagePicturesWhite, kPagePicturesInk, 1.5);
       p.Shape({{7, 12.5}, {10.5, 19}, {3.5, 19}}, kPagePicturesBrown);
       p.Disc(7, 26, 3, kPurple);
       for (double y : {7.0, 16.0, 26.0}) p.Line({{13, y}, {29, y}}, kPagePicturesInk, 2);
     }, 0},
    {29005, nullptr, 30335},  // OLC & FAI area: the FAI area's
    {29006, nullptr, 29027},  // task: the task's
    {29008, [](CPictogram& p) { Glider(p, 16, 4, 24, kPagePicturesInk, 3); }, 0},  // symbols: the aircraft
    {29009, [](CPictogram& p) {  // warnings: a bell
       p.Shape({{9, 23}, {11, 11}, {16, 6}, {21, 11}, {23, 23}}, kPagePicturesYellow, kPagePicturesInk, 1.5);
       p.Box(7, 22, 25, 25, kPagePicturesYellow, kPagePicturesInk, 1.5);
       p.Disc(16, 28, 2.5, kPagePicturesInk);
     }, 0},
    {29011, [](CPictogram& p) {  // units: a ruler
       p.Box(3, 11, 29, 21, kPagePicturesYellow, kPagePicturesInk, 2);
       for (double x : {7.0, 15.0, 23.0}) p.Line({{x, 11}, {x, 17}}, kPagePicturesInk, 1.5);
       for (double x : {11.0, 19.0}) p.Line({{x, 11}, {x, 14}}, kPagePicturesInk, 1.5);
     }, 0},
    {29012, [](CPictogram& p) { p.Letters(L"Aa", 16, 16, 19, kPagePicturesInk); }, 0},  // fonts
    {29014, [](CPictogram& p) {  // commands: a key
       p.Box(3, 8, 29, 24, RGB(220, 220, 220), kPagePicturesInk, 2);
       p.Letters(L"F1", 16, 16, 11, kPagePicturesInk);
     }, 0},
    {29015, [](CPictogram& p) {  // files: a folder
       p.Shape({{3, 8}, {12, 8}, {15, 11}, {29, 11}, {29, 27}, {3, 27}}, kPagePicturesYellow, kPagePicturesInk, 1.5);
     }, 0},
    {29016, [](CPictogram& p) {  // flight logging: a barogram
       p.Box(4, 4, 28, 28, kPagePicturesWhite, kPagePicturesInk, 2);
       p.Line({{6, 24}, {10, 18}, {14, 20}, {18, 10}, {22, 14}, {26, 8}}, kPagePicturesRed, 2.5);
     }, 0},
    {29017, [](CPictogram& p) {  // misc: three dots
       for (double x : {7.0, 16.0, 25.0}) p.Disc(x, 16, 3.5, kPagePicturesInk);
     }, 0},
    {29018, [](CPictogram& p) {  // hardware: a chip
       for (double at : {12.0, 16.0, 20.0}) {
         p.Line({{5, at}, {27, at}}, kPagePicturesGrey, 2);
         p.Line({{at, 5}, {at, 27}}, kPagePicturesGrey, 2);
       }
       p.Box(9, 9, 23, 23, kPagePicturesInk);
     }, 0},
    {29019, [](CPictogram& p) {  // the instrument's vario: a dial
       p.Disc(16, 16, 13, RGB(30, 30, 30), kPagePicturesGrey, 2);
       p.Arc(16, 16, 9, 150, 390, kPagePicturesWhite, 1.5);
       p.Line({{16, 16}, {8, 10}}, kPagePicturesYellow, 2.5);
     }, 0},
    {29020, [](CPictogram& p) {  // the instrument's audio: a speaker
       p.Shape({{3, 12}, {9, 12}, {16, 5}, {16, 27}, {9, 20}, {3, 20}}, kPagePicturesInk);
       p.Arc(17, 16, 6, -45, 45, kPagePicturesBlue);
       p.Arc(17, 16, 11, -45, 45, kPagePicturesBlue);
     }, 0},
    {29032, [](CPictogram& p) {  // track and target: a track into a target
       p.Line({{3, 29}, {8, 21}, {5, 15}, {14, 12}}, kPagePicturesBlue, 2.5);
       p.Disc(23, 10, 6.5, kPagePicturesWhite, kPagePicturesRed, 2);
       p.Disc(23, 10, 2.5, kPagePicturesRed);
     }, 0},
    {29034, nullptr, 29035},  // menu: the menu's
    {29036, nullptr, 29037},  // radar: the radar points'
    {29041, [](CPictogram& p) {  // user interface: a window
       p.Box(3, 5, 29, 26, kPagePicturesSky, kPagePicturesInk, 2);
       p.Box(3, 5, 29, 11, kPagePicturesBlue, kPagePicturesInk, 2);
       p.Box(17, 18, 26, 23, kPagePicturesWhite, kPagePicturesInk, 1);
     }, 0},
    {29046, [](CPictogram& p) {  // vario: climb and sink
       p.Line({{10, 29}, {10, 12}}, kPagePicturesGreen, 3.5);
       p.Head({10, 16}, {10, 3}, 9, kPagePicturesGreen);
       p.Line({{22, 3}, {22, 20}}, kPagePicturesRed, 3.5);
       p.Head({22, 16}, {22, 29}, 9, kPagePicturesRed);
     }, 0},
    {29052, [](CPictogram& p) {  // buddies: two gliders
       Glider(p, 10, 3, 13, kPagePicturesInk, 2.5);
       Glider(p, 22, 15, 13, kPagePicturesBlue, 2.5);
     }, 0},
};

}  // namespace

std::span<const SPictureRow> SettingsPagePictures() { return kPages; }
