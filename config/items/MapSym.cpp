/*
 * Keeps a screen item at its distance from a chosen corner while the screen size changes, and
 * stores it in the profile. SetAnchorFrom picks the corner, UpdateAnchorOffsets measures the
 * distance, and Layout turns it back into a rectangle for the new size. MoveTo does the clamping
 * and measures again, so rectangle and offsets agree after a move.
 */
#include "config/items/MapSym.h"

#include <cstdio>
#include <cwchar>

#include "core/settings/ProfileArchive.h"
#include "core/text/FormatText.h"

CMapSym::CMapSym(const std::wstring& itemName, int32_t itemId) : name(itemName), id(itemId) { Unlock(ITF_LOCK_EXCLUSIVE); }

void CMapSym::GetCenter(plat::POINT& out) const {
  out.x = (rect.left + rect.right) / 2;
  out.y = (rect.top + rect.bottom) / 2;
}

void CMapSym::CenterOn(plat::POINT point, int32_t width, int32_t height) {
  const int32_t w = rect.right - rect.left, h = rect.bottom - rect.top;
  // The far edges are the near edges plus the size, so an odd size survives the halving: width 5
  // around x 10 gives 8 to 13.
  rect = {point.x - w / 2, point.y - h / 2, point.x - w / 2 + w, point.y - h / 2 + h};
  UpdateAnchorOffsets(rect.left, rect.top, width, height);
}

// Only the edges tied to the right or bottom are recomputed; a left or top position stays in rect.
// With anchorX 80, an item at x 400 on a width of 480 goes to 720 on a width of 800.
void CMapSym::Layout(CCanvas*, CMapPage*, int32_t width, int32_t height) {
  const int32_t w = rect.right - rect.left;
  const int32_t h = rect.bottom - rect.top;
  if (anchor == 1 || anchor == 3) rect.left = width - anchorX;
  if (anchor == 2 || anchor == 3) rect.top = height - anchorY;
  rect.right = rect.left + w;
  rect.bottom = rect.top + h;
  MoveTo(rect.left, rect.top, width, height);
}

bool CMapSym::HitTest(CMapPage* page, plat::POINT point, bool tolerant) {
  if (!IsVisible(page) || !IsClickable(page)) return false;
  const int32_t grow = tolerant ? 3 : 0;
  const plat::RECT shown = ShownRect();
  // Right and bottom edges are exclusive. An item from 10 to 20 is hit at 10 to 19, or at 7 to 22
  // when tolerant.
  return point.x >= shown.left - grow && point.x < shown.right + grow && point.y >= shown.top - grow &&
         point.y < shown.bottom + grow;
}

void CMapSym::MoveTo(int32_t x, int32_t y, int32_t width, int32_t height) {
  const int32_t w = rect.right - rect.left;
  const int32_t h = rect.bottom - rect.top;
  rect.left = x;
  rect.top = y;
  rect.right = x + w;
  if (x < 0) {
    rect.left = 0;
    rect.right = w;
  }
  // Checked after the left edge, so for an item wider than the area the right edge wins: width 100
  // in an area of 80 ends at -20 to 80.
  if (rect.right > width) {
    rect.left -= rect.right - width;
    rect.right = width;
  }
  rect.bottom = y + h;
  if (y < 0) {
    rect.top = 0;
    rect.bottom = h;
  }
  if (rect.bottom > height) {
    rect.top -= rect.bottom - height;
    rect.bottom = height;
  }
  UpdateAnchorOffsets(rect.left, rect.top, width, height);
}

// Takes x and y as the planned place and uses rect only for the size; it doesn't move the item.
// The corner follows the item's centre, and a centre exactly in the middle counts as left or top.
void CMapSym::SetAnchorFrom(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (autoAnchor) {
    const int32_t cx = x + (rect.right - rect.left) / 2;
    const int32_t cy = y + (rect.bottom - rect.top) / 2;
    anchor = (cx > width / 2 ? 1 : 0) + (cy > height / 2 ? 2 : 0);
  }
  UpdateAnchorOffsets(x, y, width, height);
}

void CMapSym::UpdateAnchorOffsets(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (anchor < 0 || anchor > 3) return;
  // Measures to the item's left edge even from the right side, which is what Layout subtracts. An
  // anchor outside 0 to 3 leaves both offsets alone.
  anchorX = (anchor & 1) ? width - x : x;
  anchorY = (anchor & 2) ? height - y : y;
}

// False only for an item that has a rectangle but a negative offset, such as the initial -1. An
// all-zero rectangle counts as not yet placed and gives true.
bool CMapSym::HasAnchorOffsets() const {
  const bool placed = rect.left || rect.top || rect.right || rect.bottom;
  return !(placed && (anchorX < 0 || anchorY < 0));
}

std::wstring CMapSym::GetEntryName() const {
  return FormattedText(L"MapSym%03d", id);
}

void CMapSym::ReadXml(CProfileArchive* archive, const wchar_t* section) {
  if (!persistent || !archive) return;
  std::wstring text;
  const std::wstring entry = GetEntryName();
  archive->OpenElement(text, section, entry.c_str(), L"CMapSym", name.c_str());
  plat::RECT read{};
  // The present values go in as defaults here and below.
  rect = archive->GetAttrRect(read, L"R", rect);
  anchor = archive->GetAttrInt(L"Anchor", anchor);
  anchorX = archive->GetAttrInt(L"AnchorX", anchorX);
  anchorY = archive->GetAttrInt(L"AnchorY", anchorY);
  visible = archive->GetAttrBool(L"Visible", visible != 0) ? 1 : 0;
  outline = archive->GetAttrBool(L"Outline", outline != 0) ? 1 : 0;
  clickable = archive->GetAttrBool(L"Clickable", clickable != 0) ? 1 : 0;
  alpha = static_cast<uint8_t>(archive->GetAttrInt(L"Alpha", alpha) & 0xFF);
  archive->EndElement();
}

void CMapSym::WriteXml(CProfileArchive* archive, const wchar_t* section) const {
  if (!persistent || !archive) return;
  const std::wstring entry = GetEntryName();
  archive->CreateElement(section, entry.c_str(), L"CMapSym", name.c_str());
  archive->SetAttrRect(L"R", rect);
  archive->SetAttrInt(L"Anchor", anchor);
  archive->SetAttrInt(L"AnchorX", anchorX);
  archive->SetAttrInt(L"AnchorY", anchorY);
  archive->SetAttrBool(L"Visible", visible != 0);
  archive->SetAttrBool(L"Outline", outline != 0);
  archive->SetAttrBool(L"Clickable", clickable != 0);
  archive->SetAttrInt(L"Alpha", alpha);
  archive->EndElement();
}

void CMapSym::CopyFrom(const CMapSym& other) {
  if (&other == this) return;
  name = other.name;
  id = other.id;
  rect = other.rect;
  anchor = other.anchor;
  autoAnchor = other.autoAnchor;
  anchorX = other.anchorX;
  anchorY = other.anchorY;
  visible = other.visible;
  outline = other.outline;
  alpha = other.alpha;
  clickable = other.clickable;
  persistent = other.persistent;
  fastRefresh = other.fastRefresh;
}

// Compares identity and look only; place, anchor and name may differ. Null is unequal.
bool CMapSym::IsEqual(const CMapSym* other) const {
  return other && other->id == id && other->alpha == alpha && other->clickable == clickable &&
         other->outline == outline && other->visible == visible;
}
