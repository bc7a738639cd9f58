#pragma once
// The notice of an instrument that came or went: its name (or "Device"), on
// connection with what traffic device came with it; a traffic device with a
// licence date not more than 30 days past is named with that date, louder
// and longer.
#include <cstdint>
#include <string>

struct STrafficPresence {
  bool kestra = false;        // the traffic device is connected
  bool trx = false;           // and its TRX part
  double expiry = -16384.0;   // the traffic device's licence date (day number); unset: none
  double now = -16384.0;      // the program's time (day number)
};

struct SDeviceNotice {
  std::wstring text;
  int priority = 0;
  uint32_t displayMs = 5000;
  bool sound = false;  // sound 4
};

// connected: event 1, else 2 (disconnected).
SDeviceNotice MakeDeviceNotice(bool connected, const std::wstring& description, const STrafficPresence& traffic);
