/*
 * Guards the port text with a mutex, handing out copies, and changes a serial port's speed by
 * reopening it with an edited text.
 */
#include "input/port/Port.h"

#include <cwchar>

#include "input/port/PortText.h"

std::wstring CPort::GetPortText() const {
  std::lock_guard<std::mutex> guard(m_portTextLock);
  return m_portText;
}

void CPort::SetPortText(const std::wstring& desc) {
  std::lock_guard<std::mutex> guard(m_portTextLock);
  m_portText = desc;
}

int CPort::ChangeSerialSpeed(int rate, int& oldRate) {
  // oldRate is left untouched here.
  if (m_kind != 1) return 0;
  SPortText desc;
  ParsePortText(GetPortText(), desc);
  oldRate = static_cast<int>(std::wcstol(desc.baud.c_str(), nullptr, 10));
  desc.baud = std::to_wstring(rate);
  return Open(FormatPortText(desc), 0);
}
