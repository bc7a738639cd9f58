#pragma once
// The base of every multi-page screen: the sheet fills the work area with its
// tab strip hidden; pages change by a horizontal stroke across the sheet, by the
// arrow keys (when the user option is on) or by the previous/next commands, and
// a stroke slides the old page out. The title reads "sheet - page". Pages pick
// their template for the screen and take the measured page font.
#include <functional>
#include <string>

#include "platform/ui/dialog/property_sheet.h"

class CVtxPropPage;

class CVtxPropSheet : public CPropertySheet {
 public:
  CVtxPropSheet(const std::wstring& caption, CWnd* parent, plat::UINT startPage, const wchar_t* name = nullptr);

  intptr_t DoModal() override;
  bool OnInitDialog() override;
  virtual bool OnInitDialogBody();
  virtual void OnUpdateTitle(CVtxPropPage* page) { UpdateTitle(page); }
  void UpdateTitle(CVtxPropPage* page);
  // Slides the shown page out of view: +1 towards the next page, -1 the previous.
  void SlidePage(int direction);
  // Strokes and page keys; true when the message was the sheet's.
  bool HandlePageInput(plat::MSG* msg);
  bool PreTranslateMessage(plat::MSG* msg) override;
  // Both run inside the crash guard.
  bool OnCmdMsg(plat::UINT id, int code, void* extra, void* handlerInfo) override;
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

  void SetMenuBarId(int32_t id) { m_menuBarId = id; }
  // Builds the soft-key bar again from its id, once the bar exists.
  void ReloadMenuBar();
  void SetHideKeyboardButton(bool hide) { m_hideKeyboardButton = hide; }
  plat::HWND GetMenuBar() const { return m_menuBar; }
  // Whether a soft-key bar stands over the sheet's bottom once it is shown.
  bool HasSoftKeyBar() const;
  void SetExtraTitle(const std::wstring& text) { m_extraTitle = text; }
  const std::wstring& GetName() const { return m_name; }

 protected:
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  plat::LRESULT OnRelayout(plat::WPARAM, plat::LPARAM);
  plat::LRESULT OnHelp(plat::WPARAM, plat::LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  bool TakePress(plat::MSG* msg);
  bool FinishStroke(plat::MSG* msg);
  void GoToPage(int index, int slide);
  // Over the parent's area, a little larger so no frame shows; the tab strip hidden above it.
  void PlaceOverParent();
  void FitChildrenToClient(const plat::RECT& before);
  int32_t m_menuBarId = 178;
  plat::HWND m_menuBar = nullptr;
  bool m_hideKeyboardButton = false;
  std::wstring m_name;
  std::wstring m_extraTitle;
  plat::MSG m_pressed{};
  plat::HBITMAP m_slideCanvas = nullptr;  // the sheet's image before a slide, made on first use
  int m_canvasWidth = 0;
  int m_canvasHeight = 0;

 public:
  ~CVtxPropSheet() override;
};

class CVtxPropPage : public CPropertyPage {
 public:
  CVtxPropPage() = default;
  // Picks the portrait, landscape or tall template for the screen.
  int32_t SetTemplate(int32_t portraitId, int32_t landscapeId, int32_t tallId);
  bool OnInitDialog() override;
  virtual bool OnInitDialogBody();
  bool OnSetActive() override;
  void PreProcessPageTemplate(plat::DialogTemplate& tmpl) override;
  bool PreTranslateMessage(plat::MSG* msg) override;
  bool OnCmdMsg(plat::UINT id, int code, void* extra, void* handlerInfo) override;
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

  bool m_appendExtraTitle = false;
  std::function<bool(int)> m_filter;
};

// Twenty frames of the snapshot moving out of (x, y, width, height) on dc, the
// uncovered strip filled; delay ms between frames from the settings (-10: none).
void AnimateSlide(int direction, int x, int y, int width, int height, plat::HDC dc, plat::HDC snapshot,
                  plat::COLORREF fill);
