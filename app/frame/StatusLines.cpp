#include "app/frame/StatusLines.h"

void CStatusLines::Update(const std::function<void(std::vector<std::wstring>& lines)>& fill) {
  std::lock_guard<std::mutex> guard(m_lock);
  fill(m_lines);
  ++m_version;
}

void CStatusLines::Publish(std::vector<std::wstring> lines) {
  Update([&](std::vector<std::wstring>& out) { out = std::move(lines); });
}

bool CStatusLines::TryTake(std::vector<std::wstring>& lines) {
  std::unique_lock<std::mutex> guard(m_lock, std::try_to_lock);
  if (!guard.owns_lock() || m_version == m_taken) return false;
  m_taken = m_version;
  lines = m_lines;
  return true;
}
