#pragma once
// The host's side of the boxes a driver library shows its pilot: the library
// finds "MvDriverMessageBox" in the program and calls it on whatever thread
// runs its export. The program sets the handler that shows the box (and
// brings the call to its UI thread); without one the library logs the text
// and takes the box's safe answer.
#include <functional>
#include <string>
#include <vector>

// Answers the button's id (IDOK, IDYES, IDNO ...); 0: no box was shown.
using DriverMessageBoxHandler = std::function<int(const std::wstring& text, const std::wstring& caption, unsigned type)>;

void SetDriverMessageBoxHandler(DriverMessageBoxHandler handler);

// A message (not a question) a library gave while no handler was set, as
// when the libraries are listed before the frame is up or unloaded after it
// went (a settings file that could not be saved): kept, each text once, the
// last 16, for the program to show or say once it can.
struct SUnshownDriverBox {
  std::wstring text;
  unsigned type = 0;
};
std::vector<SUnshownDriverBox> TakeUnshownDriverBoxes();

extern "C" __attribute__((visibility("default"))) int MvDriverMessageBox(const wchar_t* text, const wchar_t* caption,
                                                                          unsigned type);
