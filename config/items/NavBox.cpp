/*
 * Extends the map item with a navbox's texts, colours and layout numbers, and carries them through
 * profile and copy. Reading, writing and copying let CMapSym do its part first and then add the
 * navbox's own fields. The two line texts are copied between boxes but not saved.
 */
#include "config/items/NavBox.h"

#include <algorithm>

#include "core/settings/ProfileArchive.h"

namespace {
// Keeps a font index from a profile or another box within 0 to 2: 7 becomes 2 and -1 becomes 0.
int32_t LimitFontIdx(int32_t index) { return std::clamp(index, 0, 2); }

// Pen and brush are kept equal because the profile holds one colour per style, taken from the
// brush; a differing pen colour would be lost on saving.
void SetBoth(CPenBrush& style, plat::COLORREF colour) {
  style.SetPenColor(colour);
  style.SetBrushColor(colour);
}
}  // namespace

// The long text is kept as a pointer, not copied, so it must outlive the box and its copies.
// Anchor, alpha and visible belong to the base class and so are set in the body, over its
// defaults: bottom left corner, and 64 on a scale where 255 is invisible.
CNavBox::CNavBox(int32_t bits, const std::wstring& shortName, int32_t valueId, const wchar_t* longText,
                 int32_t longTextId, bool shown)
    : CMapSym(shortName, valueId), groupBits(bits), longName(longText), longNameTextId(longTextId) {
  anchor = 2;
  alpha = 64;
  visible = shown ? 1 : 0;
  SetBoth(fillStyle, 0xFFFFFF);
  SetBoth(titleStyle, 0);
}

void CNavBox::ReadXml(CProfileArchive* archive, const wchar_t* section) {
  CMapSym::ReadXml(archive, section);
  if (!archive) return;
  std::wstring text;
  const std::wstring entry = GetEntryName();
  // The base has already ended its element, so it is opened again under the same section, entry
  // and class name; with another name the box's attributes would be sought elsewhere.
  archive->OpenElement(text, section, entry.c_str(), L"CMapSym", name.c_str());
  numLines = archive->GetAttrInt(L"NumLines", numLines);
  fontIdx = LimitFontIdx(archive->GetAttrInt(L"FontIdx", fontIdx));
  width = archive->GetAttrInt(L"Width", width);
  actionId = archive->GetAttrInt(L"ActionId", actionId);
  alignment = archive->GetAttrInt(L"Alignment", alignment);
  SetBoth(fillStyle, static_cast<plat::COLORREF>(
                         archive->GetAttrInt(L"ColorFill", static_cast<int32_t>(fillStyle.GetBrushColor()))));
  SetBoth(titleStyle, static_cast<plat::COLORREF>(
                          archive->GetAttrInt(L"ColorTitleFill", static_cast<int32_t>(titleStyle.GetBrushColor()))));
  titleTextColor = static_cast<plat::COLORREF>(archive->GetAttrInt(L"ColorFntTitle", static_cast<int32_t>(titleTextColor)));
  line1Color = static_cast<plat::COLORREF>(archive->GetAttrInt(L"ColorFntLine1", static_cast<int32_t>(line1Color)));
  line2Color = static_cast<plat::COLORREF>(archive->GetAttrInt(L"ColorFntLine2", static_cast<int32_t>(line2Color)));
  archive->EndElement();
}

void CNavBox::WriteXml(CProfileArchive* archive, const wchar_t* section) const {
  CMapSym::WriteXml(archive, section);
  if (!archive) return;
  const std::wstring entry = GetEntryName();
  archive->CreateElement(section, entry.c_str(), L"CMapSym", name.c_str());
  archive->SetAttrInt(L"NumLines", numLines);
  archive->SetAttrInt(L"FontIdx", fontIdx);
  archive->SetAttrInt(L"Width", width);
  archive->SetAttrInt(L"ActionId", actionId);
  archive->SetAttrInt(L"Alignment", alignment);
  archive->SetAttrInt(L"ColorFill", static_cast<int32_t>(fillStyle.GetBrushColor()));
  archive->SetAttrInt(L"ColorTitleFill", static_cast<int32_t>(titleStyle.GetBrushColor()));
  archive->SetAttrInt(L"ColorFntTitle", static_cast<int32_t>(titleTextColor));
  archive->SetAttrInt(L"ColorFntLine1", static_cast<int32_t>(line1Color));
  archive->SetAttrInt(L"ColorFntLine2", static_cast<int32_t>(line2Color));
  archive->EndElement();
}

void CNavBox::CopyFrom(const CMapSym& other) {
  CMapSym::CopyFrom(other);
  // The kind stands in for a type check before the cast, so a class that reports kNavBox must
  // derive from CNavBox. From a plain item only the base fields are taken.
  const CNavBox* box = other.GetKind() == kNavBox ? static_cast<const CNavBox*>(&other) : nullptr;
  if (!box || box == this) return;
  line1Text = box->line1Text;
  line2Text = box->line2Text;
  longName = box->longName;
  longNameTextId = box->longNameTextId;
  numLines = box->numLines;
  // Limited again, as fontIdx is a public field that can be set without a check.
  fontIdx = LimitFontIdx(box->fontIdx);
  width = box->width;
  actionId = box->actionId;
  alignment = box->alignment;
  fillStyle = box->fillStyle;
  titleStyle = box->titleStyle;
  titleTextColor = box->titleTextColor;
  line1Color = box->line1Color;
  line2Color = box->line2Color;
}
