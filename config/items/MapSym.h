#pragma once
// A screen item of a map page (map symbol or navbox): its identity, its
// rectangle kept at a fixed distance from one screen corner, and its look
// flags. The map screen derives the drawing item types from it and the page
// owns one reference to each of its items.
#include <cstdint>
#include <string>

#include "core/objects/ItfBase.h"
#include "platform/os/types.h"

class CMapPage;
class CCanvas;
class CGpsFix;
class CFastValue;
class CTargetDataBase;
class CProfileArchive;

class CMapSym : public CItfBase {
 public:
  enum Kind : int32_t { kPlain = 0, kOutline = 1, kNavBox = 2 };

  CMapSym(const std::wstring& name, int32_t id);
  ~CMapSym() override = default;

  const wchar_t* GetClassName() const override { return L"CMapSym"; }
  virtual int32_t GetKind() const { return kPlain; }
  virtual void GetCenter(plat::POINT& out) const;
  virtual void Draw(CCanvas* canvas, CMapPage* page, bool force) {}
  virtual void Layout(CCanvas* canvas, CMapPage* page, int32_t width, int32_t height);
  virtual bool NeedsLayout(uint32_t changes, CMapPage* page, int32_t pageIndex) { return false; }
  // The text an item draws of its own (not a navbox's value), for the script's print.
  virtual std::wstring ShownText() const { return L""; }
  virtual void Update(const CGpsFix* fix, const CFastValue* vario, const CTargetDataBase* target, double rotation) {}
  virtual bool HitTest(CMapPage* page, plat::POINT point, bool tolerant);
  // Where the item stands on the screen now: its own place, unless it stands
  // aside at draw time (a place never saved).
  virtual plat::RECT ShownRect() const { return rect; }
  virtual bool IsVisible(const CMapPage* page) const { return visible != 0; }
  virtual bool IsClickable(const CMapPage* page) const { return clickable != 0; }
  virtual void SetVisible(bool on) { visible = on ? 1 : 0; }
  virtual void MoveTo(int32_t x, int32_t y, int32_t width, int32_t height);
  virtual void SetAnchorFrom(int32_t x, int32_t y, int32_t width, int32_t height);
  virtual void ReadXml(CProfileArchive* archive, const wchar_t* section);
  virtual void WriteXml(CProfileArchive* archive, const wchar_t* section) const;
  virtual void CopyFrom(const CMapSym& other);
  virtual bool IsEqual(const CMapSym* other) const;

  void UpdateAnchorOffsets(int32_t x, int32_t y, int32_t width, int32_t height);
  // Puts the centre on the point, size kept and not clamped (symbols drawn
  // at a position: the aircraft, traffic).
  void CenterOn(plat::POINT point, int32_t width, int32_t height);
  bool HasAnchorOffsets() const;
  std::wstring GetEntryName() const;

  std::wstring name;
  int32_t id;
  int32_t anchor = 0;  // bit 0 right edge, bit 1 bottom edge
  bool autoAnchor = true;
  int32_t anchorX = -1;
  int32_t anchorY = -1;
  plat::RECT rect{0, 0, 0, 0};
  // The six look flags, copied as one block.
  uint8_t visible = 1;
  uint8_t outline = 0;
  uint8_t alpha = 255;  // 0 opaque .. 255 invisible
  uint8_t clickable = 1;
  uint8_t persistent = 1;
  uint8_t fastRefresh = 0;
};
