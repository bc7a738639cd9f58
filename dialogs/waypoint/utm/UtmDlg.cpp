/*
 * Converts a position between latitude/longitude and UTM in a dialog whose public members hold
 * both forms. Each convert button reads one group of fields into the members, runs the conversion
 * on them and redraws the other group. The read methods change the members only after all their
 * fields have been accepted, so a bad entry leaves the last good position in place. OK reads
 * latitude and longitude once more; UTM values typed but not converted do not reach the caller.
 */
#include "dialogs/waypoint/utm/UtmDlg.h"

#include <cmath>
#include <vector>

#include "core/geo/UnitConverter.h"
#include "core/geo/Utm.h"
#include "core/text/FormatText.h"
#include "core/io/PathText.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

constexpr int kUtmDlgPortrait = 326;
constexpr int kUtmDlgLandscape = 10082;
constexpr int kUtmDlgTall = 11082;

DialogTemplate UtmTemplate(int id, int cx, int cy) {
  constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
  const DWORD edit = kShown | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  const int label = 44, field = cx - label - 6;
  std::vector<DialogItemTemplate> items;
  const struct {
    int id;
    const wchar_t* text;
  } rows[] = {{kUtmLatitudeId, L"Latitude"}, {kUtmLongitudeId, L"Longitude"}, {kUtmZoneId, L"Zone"},
              {kUtmEastingId, L"Easting"},   {kUtmNorthingId, L"Northing"}};
  int y = 2;
  for (const auto& row : rows) {
    items.push_back({-1, L"STATIC", row.text, 2, y + 2, label, 10, kShown | SS_LEFT, 0});
    items.push_back({row.id, L"EDIT", L"", label + 4, y, field, 14, edit, 0});
    // The larger step after the longitude leaves room for the buttons: the rows start at y 2, 18,
    // 52, 68 and 84, and the buttons fill 34 to 48.
    y += row.id == kUtmLongitudeId ? 34 : 16;
  }
  items.push_back({kUtmToUtmId, L"BUTTON", L"Lat/Lon to UTM", 2, 34, cx / 2 - 3, 14, kShown | WS_TABSTOP | BS_PUSHBUTTON, 0});
  items.push_back(
      {kUtmToLatLonId, L"BUTTON", L"UTM to Lat/Lon", cx / 2 + 1, 34, cx / 2 - 3, 14, kShown | WS_TABSTOP | BS_PUSHBUTTON, 0});
  return FontDialogTemplate(id, WS_POPUP | WS_CAPTION, L"UTM Calculator", cx, cy, std::move(items));
}

// An exact comparison works here because -16384 is stored as it stands in a double and is
// assigned, not calculated.
bool UtmDlgSet(double v) { return v != CUtmDlg::kUnset; }

}  // namespace

std::wstring FormatUtmMetres(double metres) {
  // 500000.4 gives "0500000". A minus sign takes one of the seven places, so -5 gives "-000005".
  return FormattedText(L"%07d", static_cast<int>(std::lround(metres)));
}

void RegisterUtmTemplates() {
  RegisterDialogTemplate(UtmTemplate(kUtmDlgPortrait, 150, 120));
  RegisterDialogTemplate(UtmTemplate(kUtmDlgTall, 150, 120));
  RegisterDialogTemplate(UtmTemplate(kUtmDlgLandscape, 208, 100));
}

CUtmDlg::CUtmDlg(CWnd* parent) : CVtxDialog(kUtmDlgPortrait, parent, L"utm") {
  SetTemplate(kUtmDlgPortrait, kUtmDlgLandscape, kUtmDlgTall);
  SetAutoClose(0, false);
}

CUtmDlg::~CUtmDlg() {
  if (m_bold) DeleteObject(m_bold);
}

bool CUtmDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  LOGFONTW font{};
  if (HFONT own = reinterpret_cast<HFONT>(GetDlgItem(kUtmLatitudeId)->SendMessage(WM_GETFONT, 0, 0)))
    GetObject(own, sizeof(font), &font);
  // Without a font from the control the height is still 0, and scaling would leave it 0. The
  // fallback of -12 becomes -14 after the factor 1.2; the negative sign means character height
  // rather than cell height.
  if (font.lfHeight == 0) font.lfHeight = -12;
  font.lfHeight = static_cast<LONG>(std::lround(font.lfHeight * 1.2));
  font.lfWidth = static_cast<LONG>(std::lround(font.lfWidth * 1.2));
  font.lfWeight = 700;
  // WM_SETFONT does not pass ownership to the controls. All five fields share this one font, which
  // the destructor deletes.
  m_bold = CreateFontIndirect(&font);
  for (int id : {kUtmLatitudeId, kUtmLongitudeId, kUtmZoneId, kUtmEastingId, kUtmNorthingId})
    GetDlgItem(id)->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_bold), 0);
  ShowGeographic();
  ShowUtm();
  return true;
}

void CUtmDlg::ShowGeographic() {
  std::wstring lat, lon;
  if (UtmDlgSet(latitude) && UtmDlgSet(longitude) && g_activeUnits) {
    g_activeUnits->FormatLatitude(lat, latitude);
    g_activeUnits->FormatLongitude(lon, longitude);
  }
  SetDlgItemText(kUtmLatitudeId, lat);
  SetDlgItemText(kUtmLongitudeId, lon);
}

void CUtmDlg::ShowUtm() {
  // All or nothing: one missing value blanks the three fields, so a partial position is not shown.
  const bool shown = !zone.empty() && UtmDlgSet(easting) && UtmDlgSet(northing);
  SetDlgItemText(kUtmZoneId, shown ? zone : L"");
  SetDlgItemText(kUtmEastingId, shown ? FormatUtmMetres(easting) : L"");
  SetDlgItemText(kUtmNorthingId, shown ? FormatUtmMetres(northing) : L"");
}

bool CUtmDlg::ReadGeographic() {
  if (!g_activeUnits) return false;
  bool bad = false;
  const double lon = g_activeUnits->ParseLongitude(GetDlgItemText(kUtmLongitudeId), &bad);
  const double lat = g_activeUnits->ParseLatitude(GetDlgItemText(kUtmLatitudeId), &bad);
  // The results stay in locals up to this point, so a good longitude beside a bad latitude changes
  // neither member.
  if (bad || !UtmDlgSet(lon) || !UtmDlgSet(lat)) return false;
  longitude = lon;
  latitude = lat;
  return true;
}

bool CUtmDlg::ReadUtm() {
  if (!g_activeUnits) return false;
  std::wstring zoneText = GetDlgItemText(kUtmZoneId), east = GetDlgItemText(kUtmEastingId),
               north = GetDlgItemText(kUtmNorthingId);
  // Trimming comes first so that a field holding only blanks counts as empty and is refused below.
  for (std::wstring* text : {&zoneText, &east, &north}) TrimString(*text);
  if (zoneText.empty() || east.empty() || north.empty()) return false;
  bool bad = false;
  const double e = g_activeUnits->ParseDouble(east, kUnset, &bad), n = g_activeUnits->ParseDouble(north, kUnset, &bad);
  if (bad) return false;
  zone = zoneText;
  easting = e;
  northing = n;
  return true;
}

bool CUtmDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kUtmToUtmId) {
    if (ReadGeographic()) {
      // Longitude goes before latitude but northing before easting. All four are doubles, so the
      // compiler would not notice a swap.
      LatLonToUtm(longitude, latitude, northing, easting, zone);
      ShowUtm();
    }
    // The click counts as handled even when the fields could not be read; the typed text then
    // stays as it is for correction.
    return true;
  }
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kUtmToLatLonId) {
    if (ReadUtm()) {
      UtmToLatLon(northing, easting, zone, longitude, latitude);
      ShowGeographic();
    }
    return true;
  }
  return CVtxDialog::OnCommand(wParam, lParam);
}

void CUtmDlg::OnOK() {
  // The dialog stays open until both fields can be read, so after OK the caller finds values taken
  // from the fields.
  if (ReadGeographic()) CVtxDialog::OnOK();
}
