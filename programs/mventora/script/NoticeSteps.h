#pragma once
// Script steps on the notification box over the map and the program clock:
//   tap-notice N       a tap on the box's button N (1 "Today", 2 "X min", 3 mute or
//                      acknowledge; 0 its text) of an airspace warning; waits until the box shows one
//   wait-no-notice TEXT  until no queued notice's title or text holds TEXT
//   wait-notice-box TEXT  until the map's last picture shows the box holding TEXT
//   print-clock        "clock S": the program clock (the last fix's time) in seconds
#include <string>

// The box shows an airspace warning with its row of buttons.
bool NoticeButtonsShown();
// A stylus tap on button n (1 to 3) of the row, or on the text above it (0);
// false without the row or for another n.
bool TapNoticeButton(int n);
// "TITLE: TEXT" of the box the map shows now; empty when none shows.
std::string ShownNoticeText();
// The map's last picture drew the box, and it holds the text.
bool NoticeDrawn(const std::string& text);
std::string ClockLine();
