#pragma once
// A serial link to a paired Bluetooth device without a tty: an RFCOMM socket
// opened straight to the device's address. A port of the settings mapped to
// "rfcomm:ADDRESS" (twelve hex digits, with or without ':' between the bytes,
// optionally ",CHANNEL" 1 to 30, else 1) opens through it; reads and writes
// are those of a file descriptor, the line has no speed or format.
#include <cstdint>
#include <string>

struct SRfcommTarget {
  uint32_t addressLow = 0;
  uint16_t addressHigh = 0;
  int channel = 1;
};

// True for a "rfcomm:" device; false with the reason for a malformed one.
bool IsRfcommDevice(const std::string& device);
bool ParseRfcommDevice(const std::string& device, SRfcommTarget& target, std::wstring& error);
// A connected, non-blocking socket; -1 with the reason (no Bluetooth in the
// system, no adapter, the device not answering within timeoutMs).
int OpenRfcomm(const SRfcommTarget& target, int timeoutMs, std::wstring& error);
