#pragma once
// The notification box: the first notice of the queue over the map, a title
// and a text in the page's warning fonts in a coloured box with a double
// frame, as wide as the screen, and for airspace warnings, start and finish
// decisions a row of buttons under it.
#include <string>

#include "config/items/MapSym.h"
#include "core/style/FontDesc.h"

class CWarnSym : public CMapSym {
 public:
  static constexpr int32_t kId = 18;
  // Commands of the buttons.
  enum Command : int32_t {
    kPauseToday = 1176,
    kPauseMinutes = 1179,
    kPauseHour = 1294,
    kMute = 1295,
    kUseStart = 30116,
    kStartAgain = 30097,
    kFinishNow = 1326,
  };
  static constexpr plat::COLORREF kDefaultColour = 0x7FC0FF;

  CWarnSym();
  ~CWarnSym() override;

  void SetTitle(const std::wstring& text, int32_t size);
  void SetText(const std::wstring& text, int32_t size);
  void SetColor(plat::COLORREF colour) { boxColour = colour; }
  void SetNotification(int32_t kind, int32_t priority, int32_t extra);
  // Holds a reference to the airspace until another replaces it.
  void SetAirspace(int32_t index, CItfBase* airspace);
  void SetFinishButton(bool on);
  void SetStartButtons(bool on);
  CItfBase* GetAirspace() const { return m_airspace; }
  int32_t GetAirspaceIndex() const { return airspaceIndex; }
  bool GetFinishButton() const { return finishButton; }
  bool GetStartButtons() const { return startButtons; }

  int32_t HitAirspaceButtons(int32_t x, int32_t y) const;
  int32_t HitStartButtons(const CMapPage* page, int32_t x, int32_t y) const;
  int32_t HitFinishButton(int32_t x, int32_t y) const;
  bool UpdateFonts(const CMapPage& page);

  void ReadXml(CProfileArchive* archive, const wchar_t* section) override;
  void Draw(CCanvas* canvas, CMapPage* page, bool force) override;
  void Layout(CCanvas* canvas, CMapPage* page, int32_t width, int32_t height) override;
  bool NeedsLayout(uint32_t changes, CMapPage* page, int32_t pageIndex) override;
  void CopyFrom(const CMapSym& other) override;
  plat::RECT ShownRect() const override;
  // Shows the box below the other item (the wind with its text) while its
  // own place would cover it and the view has room below; the own place
  // (Rect, what the profile keeps) never moves.
  void StandClearOf(const plat::RECT& other, int32_t viewHeight);

  bool rowShown = false;
  int32_t kind = 0;
  int32_t priority = 0;
  int32_t extra = 0;
  int32_t airspaceIndex = -1;
  bool finishButton = false;
  bool startButtons = false;
  int32_t rowHeight = 0;
  std::wstring title;
  std::wstring text;
  int32_t titleSize = -100;  // percent of "WarnLine1"; negative: take the font from the page again
  int32_t textSize = -100;
  CFontDesc titleFont;
  CFontDesc textFont;
  plat::COLORREF boxColour = kDefaultColour;

 private:
  void UpdateButtonRow();
  void DrawButtons(CCanvas& canvas) const;
  CItfBase* m_airspace = nullptr;  // one reference held
  int32_t m_drop = 0;              // px the box is shown below its own place
};

// The colour of the box for a notice's priority.
plat::COLORREF WarnBoxColour(int32_t priority);
