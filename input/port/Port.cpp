#include "input/port/Port.h"

#include <cwchar>

#include "input/port/PortSpec.h"

std::wstring CPort::GetSpec() const {
  std::lock_guard<std::mutex> guard(m_specLock);
  return m_spec;
}

void CPort::SetSpec(const std::wstring& spec) {
  std::lock_guard<std::mutex> guard(m_specLock);
  m_spec = spec;
}

int CPort::ChangeSerialSpeed(int rate, int& oldRate) {
  if (m_kind != 1) return 0;
  SPortSpec spec;
  ParsePortSpec(GetSpec(), spec);
  oldRate = static_cast<int>(std::wcstol(spec.baud.c_str(), nullptr, 10));
  spec.baud = std::to_wstring(rate);
  return Open(FormatPortSpec(spec), 0);
}
