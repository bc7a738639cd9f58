/*
 * Edits the fonts of the current map page and the program-wide fonts, one selected item at a time.
 * A change in a control is read into the members with UpdateData(true), applied to the font that
 * Selected returns under the settings write lock, and then shown by rebuilding the sample. Fonts
 * are therefore changed while the dialog is open, and Store only finishes the work and reports the
 * change. The item, face and size combos each have a list beside them that turns a row into an
 * item id, an installed face or a point size.
 */
#include "settings/fonts/PageFonts.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "app/ui/buttons/ColourPicker.h"
#include "app/ui/shell/ShellUtils.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/data_exchange.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/paint.h"
#include "settings/common/PageForm.h"
#include "platform/os/logfont.h"

using pageform::Kind;

namespace {

constexpr pageform::Templates kPageFontsTemplates{147, 10013, 11013};
constexpr int kItem = 1023;
constexpr int kFace = 1055;
constexpr int kPageFontsSize = 1056;
constexpr int kPageFontsColour = 1024;
constexpr int kBold = 1058;
constexpr int kItalic = 1059;
constexpr int kUnderline = 1060;
constexpr int kPageFontsOutline = 1061;
constexpr int kPageFontsDefaults = 1262;
constexpr int kSample = 1057;
constexpr uint32_t kFontsChanged = 0x80;

const pageform::Row kPageFontsRows[] = {
    {Kind::kDropList, kItem, L"Item"},
    {Kind::kDropList, kFace, L"Font"},
    {Kind::kDropList, kPageFontsSize, L"Size"},
    {Kind::kPicker, kPageFontsColour, L"Color"},
    {Kind::kCheck, kBold, L"Bold"},
    {Kind::kCheck, kItalic, L"Italic"},
    {Kind::kCheck, kUnderline, L"Underline"},
    {Kind::kCheck, kPageFontsOutline, L"Outline"},
    {Kind::kReadOnly, kSample, L"Sample"},
    {Kind::kButton, kPageFontsDefaults, L"Defaults"},
};

// The id decides which font array the font index belongs to, so a new entry must be numbered on
// the right side of 20. The colour flag enables the picker and lets the sample be drawn in the
// font's own colour.
struct Item {
  int id;
  int32_t textId;
  const wchar_t* text;
  int font;  // page font, or settings font for ids 20 and above
  bool colour;
};
constexpr Item kItems[] = {
    {0, 45015, L"Map font", kFontMap, true},
    {1, 45016, L"Airspace font", kFontAirspace, true},
    {2, 45017, L"Waypoint font", kFontWaypoints, true},
    {3, 45019, L"NavBox Title font", kFontNavBoxTitle, false},
    {4, 45020, L"NavBox Line1 font", kFontNavBoxLine1, false},
    {5, 45021, L"NavBox Line2 font", kFontNavBoxLine2, false},
    {6, 45022, L"Map symbols font", kFontSymbols, true},
    {7, 45348, L"Warning Line1 font", kFontWarnLine1, false},
    {8, 45349, L"Warning Line2 font", kFontWarnLine2, false},
    {9, 45636, L"Radar font", kFontRadar, true},
    {10, 45637, L"Task font", kFontTask, true},
    {20, 45088, L"Stat. small font", kFontStatSmall, true},
    {21, 45158, L"Stat. large font", kFontStatLarge, true},
    {22, 45040, L"List item font", kFontListItem, true},
    {23, 45667, L"Tools font", kFontToolZoom, true},
};

const Item* FindItem(int id) {
  for (const Item& item : kItems)
    if (item.id == id) return &item;
  return nullptr;
}

// The item of the combo's row, or null.
const Item* ItemAt(const std::vector<int>& ids, int row) {
  // Checks both ends of the range, so a combo index of -1 or a row beyond the list gives null
  // instead of reading outside the vector.
  return row < 0 || row >= static_cast<int>(ids.size()) ? nullptr : FindItem(ids[static_cast<size_t>(row)]);
}

// Falls back to 96 when the device reports nothing usable, so the height and point conversions
// never divide by zero.
int ScreenDpi() {
  plat::HDC dc = plat::GetDC(nullptr);
  const int dpi = plat::GetDeviceCaps(dc, plat::LOGPIXELSY);
  plat::ReleaseDC(nullptr, dc);
  return dpi > 0 ? dpi : 96;
}

// The first entry starting with the text, -1 when none.
int FindPrefix(CComboBox& combo, const std::wstring& text) {
  return static_cast<int>(combo.SendMessage(plat::CB_FINDSTRING, static_cast<plat::WPARAM>(-1),
                                            reinterpret_cast<plat::LPARAM>(text.c_str())));
}

}  // namespace

// A negative height asks the system for a character height without internal leading, which is what
// a point size measures. At 96 dpi, 10 points is 13.33 pixels and becomes -13.
int FontHeightForPoints(int points, int dpi) { return -static_cast<int>(std::lround(points * dpi / 72.0)); }
// Takes the absolute value, so heights of either sign are accepted. At 96 dpi, -13 gives 9.75 and
// rounds back to 10 points.
int FontPointsForHeight(int height, int dpi) { return static_cast<int>(std::lround(std::abs(height) * 72.0 / dpi)); }

void RegisterFontsTemplates() { pageform::RegisterPage(kPageFontsTemplates, L"Fonts", kPageFontsRows); }

CPageFonts::CPageFonts(CSettings& settings)
    : CSettingsPage(settings, kPageFontsTemplates.portrait, kPageFontsTemplates.landscape, kPageFontsTemplates.tall, 29012, L"Fonts"),
      m_colour(std::make_unique<CColourPicker>()) {}

// The page owns the sample font's handle, and the system does not free it along with the control.
CPageFonts::~CPageFonts() {
  if (m_sample) plat::DeleteObject(m_sample);
}

BEGIN_MESSAGE_MAP(CPageFonts, CSettingsPage)
  ON_CBN_SELCHANGE(kItem, OnItemChanged)
  ON_CBN_SELCHANGE(kFace, OnFaceChanged)
  ON_CBN_SELCHANGE(kPageFontsSize, OnSizeChanged)
  ON_BN_CLICKED(kBold, OnStyleChanged)
  ON_BN_CLICKED(kItalic, OnStyleChanged)
  ON_BN_CLICKED(kUnderline, OnStyleChanged)
  ON_BN_CLICKED(kPageFontsOutline, OnStyleChanged)
  ON_BN_CLICKED(kPageFontsDefaults, OnDefaults)
END_MESSAGE_MAP()

void CPageFonts::DoDataExchange(CDataExchange* dx) {
  DDX_CBIndex(dx, kItem, m_itemIndex);
  DDX_CBIndex(dx, kFace, m_faceIndex);
  DDX_CBIndex(dx, kPageFontsSize, m_sizeIndex);
  DDX_Check(dx, kBold, m_bold);
  DDX_Check(dx, kItalic, m_italic);
  DDX_Check(dx, kUnderline, m_underline);
  DDX_Check(dx, kPageFontsOutline, m_outline);
}

bool CPageFonts::OnInitDialogBody() {
  CSettingsPage::OnInitDialogBody();
  GetCurrentSettingsPageObject(m_page);
  m_colour->SubclassDlgItem(kPageFontsColour, this);
  m_colour->SetSelectionMode(CColourPicker::kPickText);
  if (auto* faces = static_cast<CComboBox*>(GetDlgItem(kFace))) {
    m_faces = InstalledFaces();
    // Each row carries its index into m_faces as item data, because a sorted combo does not keep
    // the order of the vector. FaceAt reads it back.
    for (size_t i = 0; i < m_faces.size(); ++i) faces->SetItemData(faces->AddString(m_faces[i].name), i);
  }
  SetDlgItemText(kSample, TranslatedText(0, L"This is a test"));
  FillItems();
  return true;
}

// Rebuilds the item combo and m_itemIds in step, so that row n always stands for the id at
// position n. Without a map page only the ids from 20 up are listed, and row 0 is then the small
// statistics font.
void CPageFonts::FillItems() {
  m_itemIds.clear();
  if (auto* items = static_cast<CComboBox*>(GetDlgItem(kItem))) {
    items->ResetContent();
    for (const Item& item : kItems) {
      if (item.id < 20 && !m_page) continue;
      items->AddString(TranslatedText(item.textId, item.text));
      m_itemIds.push_back(item.id);
    }
  }
  m_itemIndex = m_itemIds.empty() ? -1 : 0;
  ShowItem();
}

// Looks the font up from m_itemIndex on each call, so the answer changes as soon as
// UpdateData(true) reads a new row. Null means no row is selected or a page font has no page;
// callers must check for it.
CFontDesc* CPageFonts::Selected() {
  const Item* item = ItemAt(m_itemIds, m_itemIndex);
  if (!item) return nullptr;
  if (item->id >= 20) return &m_settings.fonts[item->font];
  return m_page ? &m_page->fonts[item->font] : nullptr;
}

// The face combo's row (sorted) to the face it stands for.
const SFaceEntry* CPageFonts::FaceAt(int row) {
  auto* faces = static_cast<CComboBox*>(GetDlgItem(kFace));
  if (!faces || row < 0 || row >= faces->GetCount()) return nullptr;
  const uintptr_t index = faces->GetItemData(row);
  return index < m_faces.size() ? &m_faces[index] : nullptr;
}

// Needs m_faceIndex to be set already, since the sizes depend on the face. It refills the combo
// but only sets m_sizeIndex; the caller has to run UpdateData(false) to show the selection.
void CPageFonts::FillSizes(int points) {
  auto* sizes = static_cast<CComboBox*>(GetDlgItem(kPageFontsSize));
  if (!sizes) return;
  const SFaceEntry* face = FaceAt(m_faceIndex);
  // A row with no known face is treated as scalable, which gives the standard size list.
  m_sizes = FaceSizes(face ? *face : SFaceEntry{L"", plat::TRUETYPE_FONTTYPE}, ScreenDpi());
  sizes->ResetContent();
  m_sizeIndex = -1;
  int nearest = 1 << 30;
  for (int size : m_sizes) {
    const int at = sizes->AddString(std::to_wstring(size));
    // The strict comparison keeps the earlier, smaller size on a tie: for 15 points with 14 and 16
    // on offer, 14 is selected.
    if (std::abs(size - points) < nearest) {
      nearest = std::abs(size - points);
      m_sizeIndex = at;
    }
  }
}

// Loads the selected font into the members and controls. The face row is settled before FillSizes,
// and UpdateData(false) follows once the members are set.
void CPageFonts::ShowItem() {
  m_shownItem = m_itemIndex;
  CFontDesc* font = Selected();
  if (!font) return;
  plat::LOGFONTW logFont{};
  font->GetLogFont(&logFont);
  if (auto* faces = static_cast<CComboBox*>(GetDlgItem(kFace))) {
    // Tries the exact name, then a name that begins with it, then Tahoma, and finally the first
    // row. Only the selection falls back here; the font itself keeps its face until the user
    // changes it.
    m_faceIndex = faces->FindStringExact(-1, logFont.lfFaceName);
    if (m_faceIndex < 0) m_faceIndex = FindPrefix(*faces, logFont.lfFaceName);
    if (m_faceIndex < 0) m_faceIndex = FindPrefix(*faces, L"Tahoma");
    if (m_faceIndex < 0 && faces->GetCount() > 0) m_faceIndex = 0;
  }
  FillSizes(FontPointsForHeight(logFont.lfHeight, ScreenDpi()));
  // Weights from 700 up count as bold, so a font of weight 600 shows the box unticked.
  m_bold = logFont.lfWeight > 699 ? 1 : 0;
  m_italic = logFont.lfItalic ? 1 : 0;
  m_underline = logFont.lfUnderline ? 1 : 0;
  m_outline = font->GetOutline() ? 1 : 0;
  const Item* item = ItemAt(m_itemIds, m_itemIndex);
  m_colour->SetColour(font->GetColor());
  m_colour->EnableWindow(item && item->colour);
  UpdateData(false);
  RenewSample();
}

void CPageFonts::RenewSample() {
  CFontDesc* font = Selected();
  if (m_sample) plat::DeleteObject(m_sample);
  // Cleared before the early return, so that neither the destructor nor the next call deletes the
  // same handle twice.
  m_sample = nullptr;
  if (!font) return;
  plat::LOGFONTW logFont{};
  font->GetLogFont(&logFont);
  m_sample = plat::CreateFontIndirect(&logFont);
  if (CWnd* sample = GetDlgItem(kSample)) sample->SetFont(m_sample);
}

// Selected is called before UpdateData(true) on purpose: m_itemIndex still names the old row, so
// the handle released is that of the font being left.
void CPageFonts::OnItemChanged() {
  if (CFontDesc* previous = Selected()) {
    auto lock = m_settings.WriteLock();
    previous->ReleaseHandle();
  }
  UpdateData(true);
  ShowItem();
}

void CPageFonts::OnFaceChanged() {
  UpdateData(true);
  CFontDesc* font = Selected();
  auto* faces = static_cast<CComboBox*>(GetDlgItem(kFace));
  if (!font || !faces || m_faceIndex < 0) return;
  plat::LOGFONTW logFont{};
  font->GetLogFont(&logFont);
  if (const SFaceEntry* entry = FaceAt(m_faceIndex)) {
    // The enumerated entry brings its own height, so the font's current one is saved and put back.
    // Changing the face does not change the size.
    const plat::LONG height = logFont.lfHeight;
    logFont = entry->logFont;  // its character set and family with it
    logFont.lfHeight = height;
  } else {
    const std::wstring face = faces->GetLBText(m_faceIndex);
    // Used when the row has no enumerated entry. wcsncpy fills the rest of its range with zeros,
    // so nothing of a longer old name is left behind.
    std::wcsncpy(logFont.lfFaceName, face.c_str(), std::size(logFont.lfFaceName) - 1);
  }
  logFont.lfWeight = m_bold ? 700 : 400;
  logFont.lfItalic = m_italic != 0;
  logFont.lfUnderline = m_underline != 0;
  // Zero lets the system choose the width that suits the height; a width taken from the enumerated
  // entry would belong to another size.
  logFont.lfWidth = 0;
  auto lock = m_settings.WriteLock();
  font->SetLogFont(&logFont);
  // The lock covers only the write and is released before the controls and the sample are updated.
  lock.unlock();
  // Another face may come in other sizes; the height stays until one is chosen.
  FillSizes(FontPointsForHeight(logFont.lfHeight, ScreenDpi()));
  // Shows the size row that FillSizes has just chosen, as refilling the combo cleared its
  // selection.
  UpdateData(false);
  RenewSample();
}

void CPageFonts::OnSizeChanged() {
  UpdateData(true);
  CFontDesc* font = Selected();
  // The combo row is used directly as an index into m_sizes, so both must keep the same order.
  if (!font || m_sizeIndex < 0 || m_sizeIndex >= static_cast<int>(m_sizes.size())) return;
  plat::LOGFONTW logFont{};
  font->GetLogFont(&logFont);
  logFont.lfHeight = FontHeightForPoints(m_sizes[static_cast<size_t>(m_sizeIndex)], ScreenDpi());
  auto lock = m_settings.WriteLock();
  font->SetLogFont(&logFont);
  lock.unlock();
  RenewSample();
}

void CPageFonts::OnStyleChanged() {
  UpdateData(true);
  CFontDesc* font = Selected();
  if (!font) return;
  plat::LOGFONTW logFont{};
  font->GetLogFont(&logFont);
  // Only two weights are written: a font of weight 600 becomes 400 or 700 as soon as one of the
  // style boxes is clicked.
  logFont.lfWeight = m_bold ? 700 : 400;
  logFont.lfItalic = m_italic != 0;
  logFont.lfUnderline = m_underline != 0;
  auto lock = m_settings.WriteLock();
  font->SetLogFont(&logFont);
  font->SetOutline(m_outline != 0);
  lock.unlock();
  RenewSample();
}

// Handles the colour picker's messages and the painting of the sample. Both cases still pass on to
// the base class, except when the sample's colour has been set.
plat::LRESULT CPageFonts::WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  CWnd* sample = GetDlgItem(kSample);
  // The picker tells its new colour.
  if (msg == WM_COLOUR_CHANGED || msg == WM_COLOUR_ACCEPTED) {
    if (CFontDesc* font = Selected()) {
      auto lock = m_settings.WriteLock();
      font->SetColor(m_colour->GetColour());
    }
    // The repaint makes the sample ask for its colours again, which leads to the WM_CTLCOLORSTATIC
    // case below.
    if (sample) sample->Invalidate();
  }
  // The sample writes in the font's colour where the item has one.
  if (msg == plat::WM_CTLCOLORSTATIC && sample && reinterpret_cast<plat::HWND>(lParam) == sample->m_hWnd) {
    const Item* item = ItemAt(m_itemIds, m_itemIndex);
    CFontDesc* font = Selected();
    if (item && item->colour && font) {
      // The text colour is set on the device context in wParam, and the brush returned is the one
      // the system fills the background with.
      plat::SetTextColor(reinterpret_cast<plat::HDC>(wParam), font->GetColor());
      return reinterpret_cast<plat::LRESULT>(plat::GetSysColorBrush(plat::COLOR_BTNFACE));
    }
  }
  return CSettingsPage::WindowProc(msg, wParam, lParam);
}

// Resets the page fonts and the program-wide fonts together, not just the selected item; any
// answer but Yes leaves them alone. Refilling the items afterwards moves the selection back to the
// first row.
void CPageFonts::OnDefaults() {
  if (AfxMessageBox(TranslatedText(45326, L"Are you sure?"), plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES) return;
  {
    auto lock = m_settings.WriteLock();
    if (m_page) m_page->SetDefaultFonts(m_settings.defaultFont);
    m_settings.ResetGlobalFonts();
  }
  FillItems();
}

// Nothing is copied from the controls, because the handlers have already written each change to
// its font. The selected font's handle is released here since OnItemChanged does so only for a
// font being left.
bool CPageFonts::Store() {
  {
    auto lock = m_settings.WriteLock();
    if (CFontDesc* font = Selected()) font->ReleaseHandle();
    if (m_page) m_page->CompleteNavBoxFonts();
  }
  m_settings.AddPendingChanges(kFontsChanged);
  return true;
}
