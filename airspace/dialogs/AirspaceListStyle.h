#pragma once
// The fonts, columns and row drawing every list of airspaces and NOTAMs
// shares: name and status, frequency or validity, type, class and limits,
// distances and remark. The texts of a row are plain functions so that they
// can be checked without a screen.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/types.h"

class CAirspaceItem;
class CMapPage;

// Row layout flags.
namespace aslist {
inline constexpr int kLimits = 1;
inline constexpr int kStatus = 2;
inline constexpr int kDistance = 4;
inline constexpr int kFrequency = 8;
inline constexpr int kRemark = 16;
inline constexpr int kAll = -1;
}  // namespace aslist

// The status of an item at the moment now (warning clock): "OFF 45 s",
// "INACTIVE", "FILTERED", "ON 12 min"...; empty when there is none. bold
// tells whether it is drawn in the bold font. An elapsed pause reads as none;
// a NOTAM's start is compared on the same clock (both UTC).
std::wstring AirspaceStatusText(const CAirspaceItem& item, int64_t now, bool& bold);
// Whether the row is greyed (paused, inactive, a NOTAM filtered or hidden).
bool AirspaceRowGreyed(const CAirspaceItem& item, int64_t now);
// "Freq: 129.975, Info", "Until: ..." and the NOTAM's "Until: ...".
std::wstring AirspaceFrequencyLine(const CAirspaceItem& item);
// "%d.%03d" megahertz of kilohertz, "---" without a value.
std::wstring FrequencyText(int32_t kiloHertz);

class CAirspaceListStyle {
 public:
  CAirspaceListStyle() = default;
  ~CAirspaceListStyle() { FreeFonts(); }
  CAirspaceListStyle(const CAirspaceListStyle&) = delete;
  CAirspaceListStyle& operator=(const CAirspaceListStyle&) = delete;

  void Build(const plat::RECT& client);
  void FreeFonts();
  plat::HFONT GetFont() const { return m_normal; }
  int MeasureAirspaceRow(plat::HWND window, int flags) const;
  int MeasureNotamRow(plat::HWND window) const;
  int DrawAirspaceRow(plat::HDC dc, const plat::RECT& rect, const CAirspaceItem& item, int flags,
                      const CMapPage* page, bool boxed) const;
  int DrawNotamRow(plat::HDC dc, const plat::RECT& rect, const CAirspaceItem& item) const;
  // While set, every text drawn is added to the list as far as it shows
  // (the characters that stand whole before the clip), in drawing order.
  void RecordShownTexts(std::vector<std::wstring>* shown) { m_shown = shown; }

  int column1 = 150;
  int column2 = 200;
  int column3 = 175;

 private:
  struct SHeights {
    int normal = 0;
    int bold = 0;
  };
  SHeights Measure(plat::HDC dc) const;
  // The row state: greys the text unless boxed; the status text and its font.
  std::wstring BeginRow(plat::HDC dc, const CAirspaceItem& item, bool boxed, bool& bold) const;
  void Text(plat::HDC dc, int x, int y, int right, const std::wstring& text) const;
  int Wrapped(plat::HDC dc, int left, int y, int right, int lines, int lineHeight, const std::wstring& text) const;
  int LimitsBlock(plat::HDC dc, const plat::RECT& rect, int y, const CAirspaceItem& item, int normal) const;
  // Column 2, or left of it as far as the status needs to show whole.
  int StatusLeft(plat::HDC dc, const plat::RECT& rect, const std::wstring& status, bool bold) const;
  struct SDistances {
    std::wstring horizontal, vertical;
  };
  static SDistances Distances(const CAirspaceItem& item, const std::wstring& verticalLabel);
  bool FitBeside(plat::HDC dc, const plat::RECT& rect, int split, const SDistances& texts) const;
  // The distances beside each other, or stacked over the whole width; the lines taken.
  int DistanceLines(plat::HDC dc, const plat::RECT& rect, int y, int lineHeight, int split, const SDistances& texts,
                    bool stacked) const;

  plat::HFONT m_normal = nullptr;
  plat::HFONT m_bold = nullptr;
  std::vector<std::wstring>* m_shown = nullptr;
};
