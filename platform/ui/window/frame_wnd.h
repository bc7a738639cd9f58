#pragma once
// CFrameWnd: a top-level frame over the work area with one child pane
// (AFX_IDW_PANE_FIRST) and bars along its edges. Closing destroys it; when it
// is the main window its end ends the thread's message loop. Frames live on
// the heap: the object deletes itself when its window is gone.
#include <string>

#include "platform/ui/window/cwnd.h"

inline constexpr plat::DWORD FWS_ADDTOTITLE = 0x00008000;
inline constexpr int AFX_IDW_PANE_FIRST = 0xE900;
inline constexpr const wchar_t* kFrameClass = L"AfxFrameOrView";

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)

 public:
  // Creates the frame over the work area, titled m_strTitle (else the
  // application's name), with the icon of the resource id when there is one.
  virtual bool LoadFrame(plat::UINT resourceId, plat::DWORD style = plat::WS_CAPTION | FWS_ADDTOTITLE,
                         CWnd* parent = nullptr, void* context = nullptr);
  bool Create(const wchar_t* className, const wchar_t* title, plat::DWORD style, const plat::RECT& rect,
              CWnd* parent = nullptr);
  // The class and styles the frame is made with; a derived frame may register its own class here.
  virtual bool PreCreateWindow(plat::CREATESTRUCT& cs);
  // Bars (ids 0xE800..0xE8FF) keep their edge; the pane fills the rest.
  virtual void RecalcLayout();
  void SetTitle(const std::wstring& title) { m_strTitle = title; }
  const std::wstring& GetTitle() const { return m_strTitle; }
  plat::HICON GetIcon() const { return m_hIcon; }

  std::wstring m_strTitle;

 protected:
  ~CFrameWnd() override;
  void OnClose();
  void OnSetFocus(CWnd* old);
  void OnSize(plat::UINT type, int cx, int cy);
  // The main window's end posts WM_QUIT and clears it from the thread and the application.
  void OnDestroy();
  void PostNcDestroy() override;
  plat::HICON m_hIcon = nullptr;
  DECLARE_MESSAGE_MAP()
};
