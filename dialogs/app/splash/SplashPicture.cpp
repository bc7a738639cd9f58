/*
 * Finds, loads and paints a splash picture with a dialog's texts on top. SplashPicturePath chooses
 * the file, LoadSplashPicture decodes it and converts it to the screen format, and
 * PaintSplashPicture stretches it over the client area before drawing the texts. An empty path or
 * a null picture means there is nothing to show, which the caller must check, since painting takes
 * a reference.
 */
#include "dialogs/app/splash/SplashPicture.h"

#include "core/io/FileSystem.h"
#include "core/io/StrmFile.h"
#include "platform/os/fs/file.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"
#include "render/picture/DecodeImage.h"

using namespace plat;

namespace {

constexpr DWORD kNoPrefix = 0x80;  // SS_NOPREFIX

// Accepts a bare file name only, so that joining it to the program folder cannot name a file
// elsewhere: "a.bmp" passes, "..\a.bmp" does not.
bool IsPlainFileName(const std::wstring& name) {
  return !name.empty() && name.find_first_of(L"\\/:") == std::wstring::npos && name != L"." && name != L"..";
}

// The text of a control, drawn as the static shows it: one line centred
// vertically, or a text with a line break wrapped in twice the control's height.
void DrawControlText(HWND window, HDC dc, int id) {
  HWND control = GetDlgItem(window, id);
  if (!control) return;
  const std::wstring text = GetWindowText(control);
  if (text.empty()) return;
  RECT r;
  GetWindowRect(control, &r);
  POINT topLeft{r.left, r.top};
  // GetWindowRect answers in screen coordinates, but the drawing below uses the window's client
  // coordinates.
  ScreenToClient(window, &topLeft);
  RECT box{topLeft.x, topLeft.y, topLeft.x + r.Width(), topLeft.y + r.Height()};
  const DWORD style = static_cast<DWORD>(GetWindowLong(control, GWL_STYLE));
  UINT format = (style & 0x3) == SS_CENTER ? DT_CENTER : (style & 0x3) == SS_RIGHT ? DT_RIGHT : 0;
  if (style & kNoPrefix) format |= DT_NOPREFIX;
  // Only a carriage return counts as a line break here. A control 20 pixels high then gets a box
  // of 40.
  if (text.find(L'\r') != std::wstring::npos) {
    box.bottom = box.top + 2 * r.Height();
    format |= DT_WORDBREAK;
  } else {
    format |= DT_SINGLELINE | DT_VCENTER;
  }
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &box, format);
}

}  // namespace

// Counts down, so the highest marker file wins: with those for 3 and 5 present the result is
// "_t5". With none it is "_t1".
std::wstring DeviceModelSuffix() {
  for (int model = 5; model >= 2; --model)
    if (FileExists(L"\\ResidentFlash2\\Skarvel\\Trovan" + std::to_wstring(model) + L".txt"))
      return L"_t" + std::to_wstring(model);
  return L"_t1";
}

// Prefers the model's own picture: "a.bmp" on model 3 is tried as "a_t3.bmp", then as "a.bmp". The
// result is empty when neither exists.
std::wstring SplashPicturePath(const std::wstring& programFolder, const std::wstring& name) {
  if (programFolder.empty() || !IsPlainFileName(name)) return {};
  const std::wstring folder = programFolder.back() == L'\\' ? programFolder : programFolder + L"\\";
  const size_t dot = name.rfind(L'.');
  const std::wstring stem = dot == std::wstring::npos ? name : name.substr(0, dot);
  const std::wstring extension = dot == std::wstring::npos ? std::wstring() : name.substr(dot);
  const std::wstring model = folder + stem + DeviceModelSuffix() + extension;
  if (FileExists(model)) return model;
  return FileExists(folder + name) ? folder + name : std::wstring();
}

std::unique_ptr<CDibImage> LoadSplashPicture(const std::wstring& path) {
  CStrmFile stream(path, OPEN_EXISTING, GENERIC_READ, FILE_SHARE_READ, 0);
  if (!stream.IsOpen()) return nullptr;
  const size_t dot = path.rfind(L'.');
  const std::wstring extension = dot == std::wstring::npos ? std::wstring() : path.substr(dot);
  std::unique_ptr<CDibImage> picture = DecodeImageByExtension(extension.c_str(), &stream, 0);
  return picture ? ConvertToScreenFormat(std::move(picture)) : nullptr;
}

void PaintSplashPicture(HWND window, HDC dc, const CDibImage& picture, const int* textIds, int count) {
  RECT client;
  GetClientRect(window, &client);
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ oldBitmap = SelectObject(source, reinterpret_cast<HGDIOBJ>(picture.GetHandle()));
  StretchBlt(dc, 0, 0, client.Width(), client.Height(), source, 0, 0, picture.GetWidth(), picture.GetHeight(),
             SRCCOPY);
  // The picture's bitmap must be out of the DC before the DC is deleted; the bitmap itself is not
  // freed here.
  SelectObject(source, oldBitmap);
  DeleteDC(source);
  // textIds is not read when there are no texts.
  if (count <= 0) return;
  // The first control's font serves for all the texts; without one the DC keeps its current font.
  HWND first = GetDlgItem(window, textIds[0]);
  HGDIOBJ font = first ? reinterpret_cast<HGDIOBJ>(SendMessage(first, WM_GETFONT, 0, 0)) : nullptr;
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  for (int i = 0; i < count; ++i) DrawControlText(window, dc, textIds[i]);
  SetBkMode(dc, oldMode);
  if (font) SelectObject(dc, oldFont);
}
