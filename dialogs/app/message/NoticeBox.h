#pragma once
// The notice with a "Do not show this again" box: shown once per profile
// until the pilot ticks the box, which sets the notice's bit in the
// profile's System/DSAFlags.
#include <cstdint>
#include <string>

#include "platform/os/types.h"

inline constexpr int kNoticeTextId = 1204;
inline constexpr int kNoticeDoNotShowId = 1071;

struct SNoticeBox {
  plat::HWND owner = nullptr;  // disabled while the box is shown
  int32_t textId = 0;
  std::wstring text;  // English; a "%s" takes the product name
  int32_t bit = 0;    // the caller's notice
  bool doNotShowAgain = false;  // written by the box
};

// The box's answer: 1 OK (6 Yes, 7 No); doNotShowAgain tells the ticked box
// (never read on Cancel).
intptr_t ShowNoticeBox(SNoticeBox& notice);

// The one-time notices of the map view: 1 the program goes to the
// background, 2 the task's finish altitude is zero, 4 low memory. 6 when the
// bit is set already (nothing shown); a ticked box sets the bit.
intptr_t ShowOneTimeNotice(int32_t bit);

void RegisterNoticeTemplates();
