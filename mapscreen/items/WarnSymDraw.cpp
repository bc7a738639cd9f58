// Drawing of the notification box and its button row.
#include <algorithm>

#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "core/text/FormatText.h"
#include "mapscreen/items/ItemText.h"
#include "mapscreen/items/WarnSym.h"
#include "mapscreen/view/AirspaceActions.h"
#include "render/canvas/Canvas.h"

namespace {

// The measuring flags are the drawing flags plus 0x400, so the measured height belongs to the same
// line breaks as the drawn text.
constexpr unsigned kMeasureWrapped = 0x411, kWrapped = 0x11, kCentredLine = 0x25;

plat::RECT Shrunk(plat::RECT r, int by) { return {r.left + by, r.top + by, r.right - by, r.bottom - by}; }

// The area comes by value, so DrawText may change it without touching the caller's rectangle. An
// empty text takes no height.
int MeasureHeight(CCanvas& canvas, const std::wstring& text, plat::RECT area, uint8_t style) {
  if (text.empty()) return 0;
  return canvas.DrawText(text.c_str(), &area, kMeasureWrapped, 0, style);
}

// Button width of a row split in parts, never below 10 pixels.
int ButtonWidth(const plat::RECT& row, int parts) {
  // A row of 320 pixels in three parts gives 313 / 3 = 104, and DrawButtons then places the
  // buttons at 2 to 101, 106 to 205 and 210 to 309.
  const int width = (row.right - row.left - 7) / parts;
  return width < 11 ? 10 : width;
}

bool AirspaceSilenced(CItfBase* airspace) {
  IAirspaceActions* actions = GetAirspaceActions();
  // No airspace counts as silenced; without an actions object an airspace counts as not silenced.
  return !airspace || (actions && actions->IsSilenced(airspace));
}

}  // namespace

void CWarnSym::Draw(CCanvas* canvas, CMapPage* page, bool) {
  if (!canvas || !page) return;
  UpdateFonts(*page);
  const uint8_t style = outline ? 2 : 0;
  plat::RECT box = rect;
  // The button row is taken off, so that only the text part is measured.
  box.bottom -= rowHeight;
  const plat::RECT area = Shrunk(box, 2);
  int textHeight = 0, titleHeight = 0;
  if (!text.empty()) {
    textFont.SelectInto(canvas);
    textHeight = MeasureHeight(*canvas, text, area, style);
  }
  // Measured after the text so that the title font is still selected when the title is drawn
  // below.
  titleFont.SelectInto(canvas);
  titleHeight = MeasureHeight(*canvas, title, area, style);
  // The wrapped heights decide the final box: a title of 20, a text of 32 and a row of 40 give 96
  // with the frame. The hit tests depend on this bottom edge.
  rect.bottom = rect.top + rowHeight + titleHeight + textHeight + 4;

  // Read only now, because ShownRect follows the bottom edge just set.
  box = ShownRect();
  box.bottom -= rowHeight;
  // White text on the red box, black on the others.
  const plat::COLORREF ink = boxColour == 0x0000FF ? 0xFFFFFF : 0x000000;
  canvas->SelectStockObject(7);
  canvas->SelectStockObject(5);
  canvas->FillRect(box, boxColour);
  canvas->Rectangle(box);
  canvas->Rectangle(Shrunk(box, 1));

  const plat::RECT lines = Shrunk(box, 2);
  if (!title.empty()) {
    canvas->SetTextColor(ink);
    plat::RECT r = lines;
    canvas->DrawText(title.c_str(), &r, kWrapped, 0, style);
  }
  if (!text.empty()) {
    textFont.SelectInto(canvas);
    canvas->SetTextColor(ink);
    plat::RECT r = lines;
    // The text starts right below the wrapped title.
    r.top += titleHeight;
    canvas->DrawText(text.c_str(), &r, kWrapped, 0, style);
  }
  if (rowHeight > 0 && (airspaceIndex >= 0 || startButtons || finishButton)) DrawButtons(*canvas);
}

void CWarnSym::DrawButtons(CCanvas& canvas) const {
  const CSettings& settings = mapitems::ProgramSettings();
  plat::RECT row = ShownRect();
  // The same band at the bottom of the shown box that the hit tests check.
  row.top = row.bottom - rowHeight;
  canvas.SelectStockObject(0);
  canvas.FillRectTransparent(row, 0xFFFFFF, 50);
  canvas.SelectStockObject(7);
  canvas.MoveTo(row.left, row.bottom);
  canvas.LineTo(row.right, row.bottom);
  const CFontDesc& font = settings.fonts[kFontToolZoom];
  font.SelectInto(&canvas);
  canvas.SetTextColor(font.GetColor());
  const uint8_t style = outline ? 2 : 0;
  // Buttons from x = 2, each ending 3 pixels before the next one starts.
  auto button = [&](int left, int right, const std::wstring& label) {
    plat::RECT r{left, row.top, right, row.bottom};
    canvas.DrawText(label.c_str(), &r, kCentredLine, 0, style);
  };
  // An airspace comes before the start buttons and these before the finish button, as one row can
  // show only one set.
  if (airspaceIndex < 0 && startButtons) {
    const int b = ButtonWidth(row, 2);
    button(2, b - 3, TranslatedText(46215, L"Use this start"));
    button(2 + b, 2 * b - 3, TranslatedText(46216, L"I will start again"));
  } else if (airspaceIndex < 0) {
    // The label is centred over the full row, which HitFinishButton takes as one button.
    button(row.left, row.right, TranslatedText(32110, L"Finish now"));
  } else {
    const int b = ButtonWidth(row, 3);
    const std::wstring minutes =
        FormattedText(TranslatedText(45726, L"%d min").c_str(), settings.warnings.asWarnMinutesOff);
    const std::wstring last = AirspaceSilenced(m_airspace) ? TranslatedText(45727, L"Ignore")
                                                           : TranslatedText(45728, L"Mute");
    button(2, b - 3, TranslatedText(45724, L"Today"));
    button(2 + b, 2 * b - 3, minutes);
    button(2 + 2 * b, 3 * b - 3, last);
  }
}
