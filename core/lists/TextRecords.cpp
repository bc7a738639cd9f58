/*
 * Turns bytes and the device id into readable text and shortens names; the functions with an out
 * string empty it first, so missing input or a failed query leaves it empty.
 */
#include "core/lists/TextRecords.h"

#include <algorithm>
#include <cstdio>

#include "platform/os/fs/device_id.h"
#include "core/text/FormatText.h"

void FormatHexDump(std::wstring& out, const uint8_t* bytes, int count) {
  out.clear();
  if (count <= 0 || !bytes) return;
  for (int i = 0; i < count; ++i) out += FormattedText(L"%02X ", static_cast<unsigned>(bytes[i]));
  out += L'(';
  for (int i = 0; i < count; ++i) out += (bytes[i] >= ' ' && bytes[i] <= '~') ? static_cast<wchar_t>(bytes[i]) : L'-';
  out += L')';
}

void GetDeviceIdText(std::wstring& out) {
  out.clear();
  uint8_t id[512];
  uint32_t got = 0;
  // A refused full-size request is tried once more with room for 16 bytes.
  if (plat::GetDeviceId(id, sizeof id, &got) != 0 && plat::GetDeviceId(id, 16, &got) != 0) return;
  FormatHexDump(out, id, static_cast<int>(got));
}

std::wstring TruncateWithEllipsis(const std::wstring& text, int limit) {
  if (limit < 0) limit = 0;
  const size_t max = static_cast<size_t>(limit);
  if (text.size() <= max) return text;
  std::wstring packed;
  std::copy_if(text.begin(), text.end(), std::back_inserter(packed), [](wchar_t c) { return c != L' '; });
  if (packed.size() <= max) return packed;
  // With limit 10, "New York City Tower" packs to 16 characters and becomes "NewYor" plus "ower".
  // The packed text is longer than max here, so head and tail cannot overlap.
  size_t head = (2 * max) / 3;
  return packed.substr(0, head) + packed.substr(packed.size() - (max - head));
}

void ClearGeoRect(GeoRect& box) { box = GeoRect{0, 0, 0, 0}; }
