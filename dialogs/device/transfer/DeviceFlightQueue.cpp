/*
 * Orders a recorder's flight list by take-off and hands out the flights of the newest date one at
 * a time. Load sorts, drops duplicates and restarts the run; Next walks back from the end until
 * the date changes. Before the first Load it returns null.
 */
#include "dialogs/device/transfer/DeviceFlightQueue.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

#include "core/text/FormatText.h"

namespace {

constexpr double kSameDate = 0.001;  // days

// Take-off to the second, then the file name: the list's order and identity.
std::wstring SortKey(const CFlightRow& row) {
  const long long seconds = std::llround(row.takeoff * 86400.0);
  // Twelve digits with leading zeros make text order equal time order: a take-off at 45000.5 days
  // becomes "003888043200" plus the name.
  std::wstring key = FormattedText(L"%012lld", seconds) + row.file;
  for (wchar_t& c : key) c = static_cast<wchar_t>(std::towupper(c));
  return key;
}

}  // namespace

void CDeviceFlightQueue::Load(const std::wstring& csv) {
  std::vector<std::pair<std::wstring, CFlightRow>> keyed;
  for (CFlightRow& row : ParseFlightList(csv)) keyed.emplace_back(SortKey(row), std::move(row));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  keyed.erase(std::unique(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
              keyed.end());
  m_rows.clear();
  for (auto& [key, row] : keyed) m_rows.push_back(std::move(row));
  m_taken = 0;
}

const CFlightRow* CDeviceFlightQueue::Next() {
  if (m_taken < 0) return nullptr;
  const long index = static_cast<long>(m_rows.size()) - m_taken - 1;
  if (index < 0 || index >= static_cast<long>(m_rows.size())) return nullptr;
  const CFlightRow& row = m_rows[static_cast<size_t>(index)];
  if (m_taken == 0)
    m_firstDate = row.date;
  else if (std::fabs(row.date - m_firstDate) > kSameDate)
    return nullptr;
  ++m_taken;
  return &row;
}
