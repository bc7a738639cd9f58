#pragma once
// A picture of square icons side by side, each as wide as the picture is
// high. Pixels of the strip's transparent colour are never drawn, so what lies
// under an icon shows through. The pictures come from the program's picture
// table, or the program draws them into a blank strip itself.
#include "platform/os/types.h"
#include "render/canvas/DibCanvas.h"

class CIconStrip : public CDibCanvas {
 public:
  CIconStrip() = default;
  ~CIconStrip() override = default;

  // The table's picture under the id (the old picture is dropped first); a
  // picture the table lacks leaves no icons. False without icons.
  bool Load(int resourceId, plat::COLORREF transparent);
  // count icons of side iconSize, all transparent, to be drawn on.
  bool MakeBlank(int iconSize, int count, plat::COLORREF transparent);

  int GetIconCount() const;
  // The side of each icon: the picture's height; 0 without picture.
  int GetIconSize() const;
  plat::COLORREF GetTransparentColor() const { return m_transparent; }

  // The icon at (x, y) of the canvas (picture coordinates); 0 and nothing drawn
  // for an index outside the strip.
  int DrawIconToCanvas(CCanvas& destination, int x, int y, int index) const;
  // The icon at (x, y) of the context, stretched to side x side when side > 0.
  int DrawIcon(plat::HDC destination, int x, int y, int index, int side = 0) const;

 private:
  bool HasIcon(int index) const { return index >= 0 && index < GetIconCount(); }
  void KeyOut(plat::COLORREF transparent);

  plat::COLORREF m_transparent = 0;
};
