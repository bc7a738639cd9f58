#pragma once
// The final glide: a glide marker with up to six chevrons above or below it
// for the glide margin and four text lines beside it; before a task start
// the start conditions instead. Without a margin the marker is drawn hollow
// and without chevrons, so "nothing known" never looks like "far below".
#include <vector>

#include "mapscreen/symbols/ShapeSym.h"

class CFinalGlideSym : public CShapeSym {
 public:
  static constexpr int32_t kId = 14;
  static constexpr int32_t kNoMarker = -16384;
  static constexpr plat::COLORREF kNoDataColour = 0x808080;

  CFinalGlideSym(const std::wstring& name, CSymDef* def);
  void GetCenter(plat::POINT& out) const override;
  void Draw(CCanvas* canvas, CMapPage* page, bool force) override;
  void Layout(CCanvas* canvas, CMapPage* page, int32_t width, int32_t height) override;
  bool NeedsLayout(uint32_t changes, CMapPage* page, int32_t pageIndex) override;
  bool HitTest(CMapPage* page, plat::POINT point, bool tolerant) override;
  void MoveTo(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void Update(const CGpsFix* fix, const CFastValue* vario, const CTargetDataBase* target, double rotation) override;
  void CopyFrom(const CMapSym& other) override;

  void SetText1(const std::wstring& text) { m_lines[0] = text; }
  void SetText2(const std::wstring& text) { m_lines[1] = text; }
  void SetText3(const std::wstring& text) { m_lines[2] = text; }
  void SetText4(const std::wstring& text) { m_lines[3] = text; }
  const std::wstring& GetText(int line) const { return m_lines[line]; }
  void SetMarker(int32_t marker) { m_marker = marker; }
  int32_t GetMarker() const { return m_marker; }
  plat::COLORREF GetLine1Colour() const { return m_line1Colour; }
  int32_t GetChevronWidth() const { return m_chevronWidth; }
  // For the next drawing: the map's marks the texts must not hide (they move
  // beside them) and the other screen items they must not cover.
  void KeepTextsClear(std::vector<plat::RECT> marks, std::vector<plat::RECT> others) {
    m_marks = std::move(marks);
    m_others = std::move(others);
  }
  bool IsRightSide() const { return m_rightSide; }

  // Chevron i (1..6) of a marker direction (+1 up, -1 down) from the centre
  // line y: its base and tip lines, and the base for the next.
  struct Chevron {
    int32_t base;
    int32_t tip;
  };
  static Chevron ChevronAt(int32_t i, int32_t direction, int32_t y, int32_t chevronWidth);

 private:
  void DrawChevrons(CCanvas& canvas);
  void DrawLines(CCanvas& canvas, const CMapPage& page);
  bool LineShown(int line) const;

  plat::COLORREF m_line1Colour = 255;
  std::wstring m_sampleText;
  std::wstring m_lines[4];
  int32_t m_marker = kNoMarker;
  int32_t m_chevronWidth = 0;
  bool m_rightSide = false;
  std::vector<plat::RECT> m_marks, m_others;
};
