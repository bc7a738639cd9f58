/*
 * Hands text lines between threads under one lock, with a version that rises on each change; a
 * take succeeds only when the version differs from the last one taken.
 */
#include "app/frame/StatusLines.h"

#include <utility>

void CStatusLines::Update(const std::function<void(std::vector<std::wstring>& lines)>& fill) {
  std::lock_guard<std::mutex> guard(m_lock);
  // A waiting deferred fill runs first, so fill edits its result and it cannot overwrite the lines
  // later.
  if (m_deferred) std::exchange(m_deferred, nullptr)(m_lines);
  fill(m_lines);
  ++m_version;
}

void CStatusLines::Publish(std::vector<std::wstring> lines) {
  Update([&](std::vector<std::wstring>& out) { out = std::move(lines); });
}

void CStatusLines::Defer(std::function<void(std::vector<std::wstring>& lines)> make) {
  std::function<void(std::vector<std::wstring>&)> replaced;  // freed outside the lock
  std::lock_guard<std::mutex> guard(m_lock);
  replaced = std::exchange(m_deferred, std::move(make));
  ++m_version;
}

bool CStatusLines::TryTake(std::vector<std::wstring>& lines) {
  std::unique_lock<std::mutex> guard(m_lock, std::try_to_lock);
  if (!guard.owns_lock() || m_version == m_taken) return false;
  m_taken = m_version;
  // Runs with the lock held, so the deferred function must not call back into this object.
  if (m_deferred) std::exchange(m_deferred, nullptr)(m_lines);
  lines = m_lines;
  return true;
}
