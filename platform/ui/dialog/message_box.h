#pragma once
// Message boxes: text, caption, one of the standard button sets and an icon,
// run as a modal dialog that keeps the thread's other windows, timers and posts going.
#include <string>

#include "platform/os/types.h"

namespace plat {

inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
inline constexpr UINT MB_YESNOCANCEL = 0x3;
inline constexpr UINT MB_YESNO = 0x4;
inline constexpr UINT MB_RETRYCANCEL = 0x5;
inline constexpr UINT MB_TYPEMASK = 0xF;
inline constexpr UINT MB_ICONHAND = 0x10;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;
inline constexpr UINT MB_ICONINFORMATION = 0x40;
inline constexpr UINT MB_ICONMASK = 0xF0;
inline constexpr UINT MB_DEFBUTTON2 = 0x100;
inline constexpr UINT MB_DEFBUTTON3 = 0x200;
inline constexpr UINT MB_DEFMASK = 0xF00;
inline constexpr UINT MB_SETFOREGROUND = 0x10000;
inline constexpr UINT MB_TOPMOST = 0x40000;

// Id of the text control of a message box.
inline constexpr int kMessageBoxTextId = 0xFFFF;
// Id of an error box's stop sign (owner-drawn, not a control to tap).
inline constexpr int kMessageBoxIconId = 0xFFFE;

// Returns the chosen button's id (IDOK, IDYES ...). An owner of another thread is not used.
int MessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type);

// Caption used by AfxMessageBox.
void SetApplicationTitle(const std::wstring& title);
std::wstring GetApplicationTitle();

}  // namespace plat

int AfxMessageBox(const std::wstring& text, plat::UINT type = plat::MB_OK);
