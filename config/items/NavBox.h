#pragma once
// A navbox: a boxed value of the navigation computer (title, value line and a
// second line) or a button that runs a command when touched.
#include "config/items/MapSym.h"
#include "core/style/PenBrush.h"

class CNavBox : public CMapSym {
 public:
  CNavBox(int32_t groupBits, const std::wstring& shortName, int32_t valueId, const wchar_t* longName,
          int32_t longNameTextId, bool visible);

  int32_t GetKind() const override { return kNavBox; }
  void ReadXml(CProfileArchive* archive, const wchar_t* section) override;
  void WriteXml(CProfileArchive* archive, const wchar_t* section) const override;
  void CopyFrom(const CMapSym& other) override;

  void SetWidth(int32_t cells) { width = cells; }
  void SetLine1(const std::wstring& text) { line1Text = text; }
  void SetLine2(const std::wstring& text) { line2Text = text; }

  int32_t groupBits;
  const wchar_t* longName;
  int32_t longNameTextId;
  int32_t numLines = 3;
  int32_t width = 1;
  int32_t fontIdx = 0;
  int32_t actionId = 0;
  int32_t alignment = 1;
  CPenBrush fillStyle;
  CPenBrush titleStyle;
  plat::COLORREF titleTextColor = 0xFFFFFF;
  plat::COLORREF line1Color = 0;
  plat::COLORREF line2Color = 0;
  std::wstring line1Text;
  std::wstring line2Text;
};
