/*
 * Edits the look of several navboxes in one dialog. ShowCommon fills the controls with the values
 * the boxes share and leaves the differing ones blank; ReadChoices turns the controls into result
 * members in which one value means "leave alone"; ApplyTo writes the rest into a navbox. The same
 * ApplyTo serves the real boxes after OK and the preview's sample while the dialog is open.
 * Colours skip the result members and are read straight from the pickers. The templates for the
 * three screen shapes are built in code by one function.
 */
#include "settings/navboxes/NavBoxPropDlg.h"

#include <vector>

#include "app/ui/ComboTable.h"
#include "app/ui/layout/DialogLayout.h"
#include "app/ui/buttons/ColourPicker.h"
#include "app/ui/lists/ScreenItemListCtrl.h"
#include "config/items/NavBox.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/window/styles.h"
#include "settings/common/FillRows.h"
#include "settings/navboxes/NavBoxPreview.h"

using namespace plat;

namespace {

constexpr int kNavBoxPropDlgPortrait = 229;
constexpr int kNavBoxPropDlgLandscape = 10060;
constexpr int kNavBoxPropDlgTall = 11060;
// The three radio buttons use this id and the next two, so 1222 to 1224 belong together.
constexpr int kFirstLines = 1222;  // "One", "Two", "Three"
constexpr int kNavBoxPropDlgSize = 1023;
constexpr int kNavBoxPropDlgWidth = 1024;
constexpr int kNavBoxPropDlgFill = 1070;
constexpr int kNavBoxPropDlgOutline = 1072;
constexpr int kValueOnly = 1083;
constexpr int kNavBoxPropDlgPreview = 1322;
// Runs parallel to kPickerLabels, ColoursOf and the indexes below; a change of order must be made
// in all of them.
constexpr int kPickerIds[CNavBoxPropDlg::kColours] = {1257, 1025, 1026, 1027, 1028};
constexpr int kNavBoxPropDlgBackground = 0, kNavBoxPropDlgFrame = 1, kTitle = 2, kData = 3, kNavBoxPropDlgUnits = 4;
constexpr const wchar_t* kPickerLabels[CNavBoxPropDlg::kColours] = {L"Background", L"Frame", L"Title", L"Data", L"Units"};

// Row and value are equal here, and ApplyTo relies on it: it derives fontIdx from the row without
// looking at this table.
const ComboTableRow kSizes[] = {{0, 46012, L"Normal", 0}, {1, 46013, L"Large", 1}, {2, 46014, L"Huge", 2}, {-1, 0, nullptr, 0}};
// The value is the row plus one, which is just what ReadChoices puts into m_width.
const ComboTableRow kWidths[] = {{0, 46015, L"Single", 1}, {1, 46016, L"Double", 2}, {2, 46017, L"Triple", 3}, {-1, 0, nullptr, 0}};

// The rows of one column from its top: lines, size, width, fill, outline with
// "Value only"; the colours in the second column (landscape) or below.
DialogTemplate NavBoxPropDlgPropTemplate(int id, int cx, int cy, bool twoColumns, bool preview) {
  constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
  constexpr DWORD kTab = kShown | WS_TABSTOP;
  constexpr int kPitch = 13;
  // With cx 208 two columns are 101 units wide each; with cx 150 the single column is 146.
  const int columnWidth = twoColumns ? (cx - 6) / 2 : cx - 4;
  const int label = 36;
  std::vector<DialogItemTemplate> items;
  int y = 2;
  items.push_back({-1, L"STATIC", L"Number of lines", 2, y + 2, columnWidth, 9, kShown | SS_LEFT, 0});
  y += 11;
  const wchar_t* const lines[] = {L"One", L"Two", L"Three"};
  const int third = columnWidth / 3;
  // WS_GROUP on the first button starts the radio group, within which Windows keeps a single
  // button checked.
  for (int i = 0; i < 3; ++i)
    items.push_back({kFirstLines + i, L"BUTTON", lines[i], 2 + i * third, y, third - 1, 12,
                     kTab | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0), 0});
  y += kPitch;
  const struct {
    int id;
    const wchar_t* text;
  } combos[] = {{kNavBoxPropDlgSize, L"Size"}, {kNavBoxPropDlgWidth, L"Width"}, {kNavBoxPropDlgFill, L"Fill"}};
  for (const auto& c : combos) {
    // The 90 units of a combo box's height include its dropped list; the closed box is lower, so
    // the rows can still follow at kPitch.
    items.push_back({-1, L"STATIC", c.text, 2, y + 2, label - 2, 9, kShown | SS_LEFT, 0});
    items.push_back({c.id, L"COMBOBOX", L"", 2 + label, y, columnWidth - label, 90,
                     kTab | WS_VSCROLL | CBS_DROPDOWNLIST, 0});
    y += kPitch;
  }
  const int half = (columnWidth - 2) / 2;
  // BS_3STATE without AUTO does not change by itself when clicked; OnOutline sets the new state.
  items.push_back({kNavBoxPropDlgOutline, L"BUTTON", L"Outline", 2, y, half, 12, kTab | BS_3STATE, 0});
  items.push_back({kValueOnly, L"BUTTON", L"Value only", 4 + half, y, half, 12, kTab | BS_PUSHBUTTON, 0});
  y += kPitch;
  int x = 2;
  // Starts the second column at the top, at x 105 for cx 208. In a single column the colours
  // simply go on below the outline row.
  if (twoColumns) {
    x = 4 + columnWidth;
    y = 2;
  }
  items.push_back({-1, L"STATIC", L"Colors", x, y + 2, columnWidth, 9, kShown | SS_LEFT, 0});
  y += 11;
  for (int i = 0; i < CNavBoxPropDlg::kColours; ++i) {
    // The ids count down from 65533, so Title, Data and Units get 65531, 65530 and 65529, the
    // numbers MakeSamples passes to TranslatedText for the same words.
    items.push_back({65533 - i, L"STATIC", kPickerLabels[i], x, y + 2, label + 10, 9, kShown | SS_LEFT, 0});
    items.push_back({kPickerIds[i], L"BUTTON", L"", x + label + 10, y, columnWidth - label - 10, 12, kTab, 0});
    y += kPitch;
  }
  // With the preview the buttons come first: the preview below them takes
  // what a larger screen has to spare.
  const int buttonTop = preview ? y + 2 : cy - 15;
  if (preview)
    items.push_back({kNavBoxPropDlgPreview, L"BUTTON", L"", 2, buttonTop + 17, cx - 4, cy - buttonTop - 19, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0});
  items.push_back({IDOK, L"BUTTON", L"OK", x, buttonTop, half, 13, kTab | BS_DEFPUSHBUTTON, 0});
  items.push_back({IDCANCEL, L"BUTTON", L"Cancel", x + half + 2, buttonTop, half, 13, kTab | BS_PUSHBUTTON, 0});
  return FontDialogTemplate(id, WS_POPUP | WS_CAPTION, L"NavBox properties", cx, cy, std::move(items));
}

// Marks a colour on which the boxes differ. CLR_DEFAULT has its top byte set, so it cannot equal a
// plain RGB value.
constexpr COLORREF kUndefined = CLR_DEFAULT;

// Flips the three colour bytes and keeps the top byte zero: 0x0000FF becomes 0xFFFF00.
COLORREF Inverse(COLORREF colour) { return ~colour & 0xFFFFFF; }

// The frame colour is that of the title style's brush; the order is that of the picker indexes.
std::array<COLORREF, CNavBoxPropDlg::kColours> ColoursOf(const CNavBox& box) {
  return {box.fillStyle.GetBrushColor(), box.titleStyle.GetBrushColor(), box.titleTextColor, box.line1Color,
          box.line2Color};
}

}  // namespace

void RegisterNavBoxPropTemplates() {
  RegisterDialogTemplate(NavBoxPropDlgPropTemplate(kNavBoxPropDlgPortrait, 150, 170, false, false));
  RegisterDialogTemplate(NavBoxPropDlgPropTemplate(kNavBoxPropDlgTall, 150, 240, false, true));
  RegisterDialogTemplate(NavBoxPropDlgPropTemplate(kNavBoxPropDlgLandscape, 208, 100, true, false));
}

BEGIN_MESSAGE_MAP(CNavBoxPropDlg, CVtxDialog)
  ON_BN_CLICKED(kNavBoxPropDlgOutline, OnOutline)
  ON_BN_CLICKED(kValueOnly, OnValueOnly)
  ON_BN_CLICKED(kFirstLines, RedrawPreview)
  ON_BN_CLICKED(kFirstLines + 1, RedrawPreview)
  ON_BN_CLICKED(kFirstLines + 2, RedrawPreview)
  ON_CBN_SELCHANGE(kNavBoxPropDlgSize, RedrawPreview)
  ON_CBN_SELCHANGE(kNavBoxPropDlgWidth, RedrawPreview)
  ON_CBN_SELCHANGE(kNavBoxPropDlgFill, RedrawPreview)
END_MESSAGE_MAP()

CNavBoxPropDlg::CNavBoxPropDlg(CWnd* parent, CScreenItemListCtrl& list) : CNavBoxPropDlg(parent, std::vector<CNavBox*>()) {
  // Delegation starts with no boxes, so m_boxes and m_rows grow in step here and index i means the
  // same navbox in both. A selected row without a navbox is left out of both.
  m_list = &list;
  for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED)) {
    if (CNavBox* box = list.ItemAt(row)) {
      m_boxes.push_back(box);
      m_rows.push_back(row);
    }
  }
}

// The pointers are borrowed: the navboxes must outlive the dialog and the call to
// ApplyToSelection. m_list stays null here, so no rows are refreshed.
CNavBoxPropDlg::CNavBoxPropDlg(CWnd* parent, std::vector<CNavBox*> boxes)
    : CVtxDialog(kNavBoxPropDlgPortrait, parent, L"nbproperties"), m_boxes(std::move(boxes)) {
  SetTemplate(kNavBoxPropDlgPortrait, kNavBoxPropDlgLandscape, kNavBoxPropDlgTall);
  for (auto& picker : m_pickers) picker = std::make_unique<CColourPicker>();
}

CNavBoxPropDlg::~CNavBoxPropDlg() = default;

bool CNavBoxPropDlg::OnInitDialogBody() {
  // The preview control exists in the tall template only, and its presence tells which template is
  // in use.
  if (GetDlgItem(kNavBoxPropDlgPreview)) {
    // A tall screen larger than the template's: the preview takes the room,
    // the fields above it widen with it.
    CDialogLayout layout(m_hWnd, kNavBoxPropDlgPreview, false, true);
    layout.Apply();
  }
  CVtxDialog::OnInitDialogBody();
  if (GetDlgItem(kNavBoxPropDlgPreview)) {
    m_preview = std::make_unique<CBgMapButton>(*this);
    m_preview->SubclassDlgItem(kNavBoxPropDlgPreview, this);
  }
  // The pickers must be attached to their controls before ShowCommon gives them colours. The first
  // two choose a background, the others a text colour.
  for (int i = 0; i < kColours; ++i) {
    m_pickers[static_cast<size_t>(i)]->SubclassDlgItem(kPickerIds[i], this);
    m_pickers[static_cast<size_t>(i)]->SetSelectionMode(i <= kNavBoxPropDlgFrame ? CColourPicker::kPickBackground
                                                                    : CColourPicker::kPickText);
  }
  ShowCommon();
  return true;
}

// The first selected navbox gives each value; a later one that differs clears it.
void CNavBoxPropDlg::ShowCommon() {
  // These start values mean "no common value", and they are what the controls show when there are
  // no boxes.
  int lines = 0, size = -1, width = -1, alpha = -1, outline = kLeave;
  std::array<COLORREF, kColours> colours{};
  colours.fill(kUndefined);
  bool first = true;
  for (const CNavBox* box : m_boxes) {
    // Widths below 2 count as single, so a box with width 0 and one with 1 do not differ.
    const int boxWidth = box->width < 2 ? 1 : box->width;
    const auto boxColours = ColoursOf(*box);
    if (first) {
      lines = box->numLines, size = box->fontIdx, width = boxWidth, alpha = box->alpha, outline = box->outline ? 1 : 0;
      colours = boxColours;
      first = false;
      continue;
    }
    // A cleared value stays cleared, as it differs from real ones too: sizes 0, 1, 1 give 0, then
    // -1, and -1 again for the third box.
    if (lines != box->numLines) lines = 0;
    if (size != box->fontIdx) size = -1;
    if (width != boxWidth) width = -1;
    if (alpha != box->alpha) alpha = -1;
    if (outline != (box->outline ? 1 : 0)) outline = kLeave;
    for (size_t i = 0; i < colours.size(); ++i)
      if (colours[i] != boxColours[i]) colours[i] = kUndefined;
  }
  for (int i = 0; i < 3; ++i) CheckDlgButton(kFirstLines + i, lines == i + 1 ? BST_CHECKED : BST_UNCHECKED);
  int index = -1;
  if (auto* combo = static_cast<CComboBox*>(GetDlgItem(kNavBoxPropDlgSize))) {
    FillComboNearestValue(kSizes, *combo, size, &index, true);
    // The fill picks the nearest row even for -1, so a differing value has to be deselected
    // afterwards.
    combo->SetCurSel(size < 0 ? -1 : index);
  }
  if (auto* combo = static_cast<CComboBox*>(GetDlgItem(kNavBoxPropDlgWidth))) {
    FillComboNearestValue(kWidths, *combo, width, &index, true);
    combo->SetCurSel(width < 0 ? -1 : index);
  }
  if (auto* combo = static_cast<CComboBox*>(GetDlgItem(kNavBoxPropDlgFill))) {
    FillComboNearestValue(kFillRows, *combo, alpha, &index, true);
    combo->SetCurSel(alpha < 0 ? -1 : index);
  }
  SetOutline(outline);
  for (int i = 0; i < kColours; ++i) m_pickers[static_cast<size_t>(i)]->SetColour(colours[static_cast<size_t>(i)]);
  CrossPreview();
}

// Each picker shows its colour with the one it is seen with in a navbox.
void CNavBoxPropDlg::CrossPreview() {
  auto colour = [this](int i) { return m_pickers[static_cast<size_t>(i)]->GetColour(); };
  m_pickers[kNavBoxPropDlgBackground]->SetTextColour(colour(kData));
  m_pickers[kNavBoxPropDlgFrame]->SetTextColour(colour(kTitle));
  m_pickers[kTitle]->SetBkColour(colour(kNavBoxPropDlgFrame));
  m_pickers[kData]->SetBkColour(colour(kNavBoxPropDlgBackground));
  m_pickers[kNavBoxPropDlgUnits]->SetBkColour(colour(kNavBoxPropDlgBackground));
}

// The states 0, 1 and 2 are passed to the button unchanged, so kLeave is the button's
// indeterminate state.
void CNavBoxPropDlg::SetOutline(int state) { CheckDlgButton(kNavBoxPropDlgOutline, static_cast<UINT>(state)); }

int CNavBoxPropDlg::Outline() const { return static_cast<int>(IsDlgButtonChecked(kNavBoxPropDlgOutline)); }

LRESULT CNavBoxPropDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COLOUR_CHANGED || msg == WM_COLOUR_ACCEPTED) {
    // The base class handles the message first; its result is kept because the refresh comes
    // before the return.
    const LRESULT result = CVtxDialog::WindowProc(msg, wParam, lParam);
    CrossPreview();
    RedrawPreview();
    return result;
  }
  return CVtxDialog::WindowProc(msg, wParam, lParam);
}

// Clears a set outline and sets it from either other state. A click therefore never leads back to
// kLeave; only ShowCommon shows that.
void CNavBoxPropDlg::OnOutline() {
  SetOutline(Outline() == 1 ? 0 : 1);
  RedrawPreview();
}

// Presets one line, the first fill row and an outline, with the other colours derived from the
// data colour. Only the controls change; the navboxes wait for OK.
void CNavBoxPropDlg::OnValueOnly() {
  for (int i = 0; i < 3; ++i) CheckDlgButton(kFirstLines + i, i == 0 ? BST_CHECKED : BST_UNCHECKED);
  if (auto* fill = static_cast<CComboBox*>(GetDlgItem(kNavBoxPropDlgFill))) fill->SetCurSel(0);
  SetOutline(1);
  const COLORREF data = m_pickers[kData]->GetColour();
  // An undefined colour must not be inverted, since CLR_DEFAULT would come out as white. With
  // white data, background and frame turn black, and title and units white.
  if (data != kUndefined) {
    m_pickers[kNavBoxPropDlgBackground]->SetColour(Inverse(data));
    m_pickers[kNavBoxPropDlgFrame]->SetColour(Inverse(data));
    m_pickers[kTitle]->SetColour(data);
    m_pickers[kNavBoxPropDlgUnits]->SetColour(data);
  }
  CrossPreview();
  RedrawPreview();
}

// Needs the live controls. It starts m_lines from 0, so no checked radio button means the line
// count is left alone.
void CNavBoxPropDlg::ReadChoices() {
  m_lines = 0;
  for (int i = 0; i < 3; ++i)
    if (IsDlgButtonChecked(kFirstLines + i) == BST_CHECKED) m_lines = i + 1;
  auto selected = [this](int id) {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(id));
    return combo ? combo->GetCurSel() : -1;
  };
  // GetCurSel gives -1 without a selection, so adding one makes 0 the "leave alone" value. Large,
  // in row 1, becomes 2.
  m_size = selected(kNavBoxPropDlgSize) + 1;
  m_width = selected(kNavBoxPropDlgWidth) + 1;
  // Stays a plain row, as ApplyTo looks the value up in kFillRows; here -1 means "leave alone".
  m_fill = selected(kNavBoxPropDlgFill);
  m_outline = Outline();
}

void CNavBoxPropDlg::OnOK() {
  // Done while the dialog still has its controls, because ApplyToSelection is called after DoModal
  // has returned.
  ReadChoices();
  CVtxDialog::OnOK();
}

void CNavBoxPropDlg::ApplyTo(CNavBox& box) const {
  if (m_lines > 0) box.numLines = m_lines;
  if (m_fill >= 0) box.alpha = static_cast<uint8_t>(GetTableValueAt(kFillRows, m_fill));
  // Undoes the shift made in ReadChoices: Large arrives as 2 and is stored as 1.
  if (m_size > 0) box.fontIdx = m_size - 1;
  if (m_width > 0) box.width = m_width;
  if (m_outline != kLeave) box.outline = m_outline ? 1 : 0;
  const COLORREF colours[kColours] = {m_pickers[kNavBoxPropDlgBackground]->GetColour(), m_pickers[kNavBoxPropDlgFrame]->GetColour(),
                                      m_pickers[kTitle]->GetColour(), m_pickers[kData]->GetColour(),
                                      m_pickers[kNavBoxPropDlgUnits]->GetColour()};
  if (colours[kNavBoxPropDlgBackground] != kUndefined) box.fillStyle.SetColor(colours[kNavBoxPropDlgBackground], true, true);
  if (colours[kNavBoxPropDlgFrame] != kUndefined) box.titleStyle.SetColor(colours[kNavBoxPropDlgFrame], true, true);
  if (colours[kTitle] != kUndefined) box.titleTextColor = colours[kTitle];
  if (colours[kData] != kUndefined) box.line1Color = colours[kData];
  if (colours[kNavBoxPropDlgUnits] != kUndefined) box.line2Color = colours[kNavBoxPropDlgUnits];
}

// Reads the controls afresh, so an unconfirmed choice already shows. It overwrites the result
// members, which OnOK reads again.
void CNavBoxPropDlg::PreviewChoices(CNavBox& box) {
  ReadChoices();
  ApplyTo(box);
}

void CNavBoxPropDlg::RedrawPreview() {
  // There is a preview in the tall template only. No background erase is asked for, as DrawItem
  // covers the whole button.
  if (m_preview && m_preview->m_hWnd) m_preview->Invalidate(false);
}

// Takes no lock itself; CPageNavboxes::OnEdit holds the settings' write lock around the call.
void CNavBoxPropDlg::ApplyToSelection() {
  for (size_t i = 0; i < m_boxes.size(); ++i) {
    ApplyTo(*m_boxes[i]);
    if (m_list && i < m_rows.size()) m_list->UpdateRow(m_rows[i]);
  }
}
