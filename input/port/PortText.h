#pragma once
// The one text form of a port: "COM1:4800,N,8,1,DR-" (port, baud, parity,
// data bits, stop bits, flags). Flags by position: 'D' DTR on (1), 'R' RTS on
// (2), 'X' XON/XOFF (4); an empty flags field means DTR and RTS on.
#include <cstdint>
#include <string>

namespace port {
inline constexpr int32_t kDtr = 1;
inline constexpr int32_t kRts = 2;
inline constexpr int32_t kXonXoff = 4;
}  // namespace port

struct SPortText {
  std::wstring port;  // always ends in ':'
  std::wstring baud;
  std::wstring parity;
  std::wstring dataBits;
  std::wstring stopBits;
  int32_t flags = port::kDtr | port::kRts;
};

// Empty fields take "COM1", "4800", "N", "8", "1". Always 0.
int ParsePortText(const std::wstring& desc, SPortText& out);
std::wstring FormatPortText(const SPortText& desc);
