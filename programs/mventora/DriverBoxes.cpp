#include "programs/mventora/DriverBoxes.h"

#include <string>

#include "drivers/host/DriverMessageBox.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/window.h"

namespace {

constexpr wchar_t kClass[] = L"MvDriverBoxes";
constexpr plat::UINT kBoxMessage = plat::WM_APP + 0x60;  // (0, SBox*)

struct SBox {
  std::wstring text;
  unsigned type = 0;
};

// Without a box: the messages the libraries gave before the frame was up.
plat::LRESULT BoxProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  if (msg != kBoxMessage) return plat::DefWindowProc(hwnd, msg, wParam, lParam);
  if (const auto* box = reinterpret_cast<const SBox*>(lParam)) return AfxMessageBox(box->text, box->type);
  for (const SUnshownDriverBox& unshown : TakeUnshownDriverBoxes()) AfxMessageBox(unshown.text, unshown.type);
  return 0;
}

}  // namespace

void OfferDriverBoxes(plat::HWND frame) {
  plat::WNDCLASS wc;
  wc.lpfnWndProc = BoxProc;
  wc.lpszClassName = kClass;
  plat::RegisterClass(wc);  // false on a second frame: the class is there
  // Goes with the frame: a box asked for after that gets the safe answer.
  const plat::HWND window = plat::CreateWindowEx(0, kClass, L"", plat::WS_CHILD, 0, 0, 0, 0, frame, 0);
  if (!window) return;
  const plat::DWORD ui = plat::GetCurrentThreadId();
  SetDriverMessageBoxHandler([ui, window](const std::wstring& text, const std::wstring&, unsigned type) {
    SBox box{text, type};
    if (plat::GetCurrentThreadId() == ui) return AfxMessageBox(box.text, box.type);
    // Answered when the UI thread reads its queue (its modal loops too); 0 once the window is gone.
    return static_cast<int>(plat::SendMessage(window, kBoxMessage, 0, reinterpret_cast<plat::LPARAM>(&box)));
  });
  plat::PostMessage(window, kBoxMessage, 0, 0);
}

void WithdrawDriverBoxes() { SetDriverMessageBoxHandler(nullptr); }
