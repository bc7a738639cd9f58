#pragma once
// CDialog: a dialog from a template (by id or in memory), modal through DoModal's
// nested loop or modeless, with data exchange, default button and dialog keys.
#include <memory>

#include "platform/ui/window/cwnd.h"
#include "platform/ui/dialog/dialog_box.h"

class CDataExchange;

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)

 public:
  CDialog() = default;
  explicit CDialog(plat::UINT templateId, CWnd* parent = nullptr);

  // The EndDialog code; -1 when the template does not exist or the window cannot be made.
  virtual intptr_t DoModal();
  bool Create(plat::UINT templateId, CWnd* parent = nullptr);
  bool CreateIndirect(const plat::DialogTemplate& tmpl, CWnd* parent = nullptr);
  bool InitModalIndirect(std::shared_ptr<const plat::DialogTemplate> tmpl, CWnd* parent = nullptr);

  virtual bool OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  void EndDialog(int result);
  // Controls to members (save) or members to controls; false when a field was refused.
  bool UpdateData(bool saveAndValidate = true);

  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* control);
  void SetDefID(plat::UINT id);
  plat::DWORD GetDefID() const;
  void MapDialogRect(plat::RECT* rect) const;
  bool IsDialogMessage(plat::MSG* msg);

  plat::UINT m_nIDHelp = 0;
  plat::UINT m_nIDTemplate = 0;
  CWnd* m_pParentWnd = nullptr;
  // Shown over the whole work area by the shell layer of the program.
  bool m_bFullScreen = true;

 protected:
  virtual void DoDataExchange(CDataExchange*) {}
  bool PreTranslateMessage(plat::MSG* msg) override;
  plat::LRESULT HandleInitDialog(plat::WPARAM, plat::LPARAM);
  plat::HWND OwnerWindow() const;
  std::shared_ptr<const plat::DialogTemplate> m_template;
  DECLARE_MESSAGE_MAP()
};

// Pumps one message of the thread through the framework (pre-translation, dialogs' keys).
// False on WM_QUIT.
bool PumpOneMessage();
