/*
 * Finds texts by id in the table the library registered, and falls back to the English default in
 * angle brackets.
 */
#include "drivers/framework/data/ResourceText.h"

#include <atomic>
#include <cstdint>

#include "drivers/framework/log/DrvLog.h"

namespace {
std::atomic<const SDrvResourceText*> g_entries{nullptr};
std::atomic<size_t> g_count{0};
}  // namespace

void SetDrvResourceTexts(const SDrvResourceText* table, size_t count) {
  // The count drops to zero first, so a lookup that loads the new table finds either zero or that
  // table's own count.
  g_count = 0;
  g_entries = table;
  g_count = table ? count : 0;
}

bool LoadResourceText(std::wstring& out, int id, const wchar_t* englishDefault) {
  const SDrvResourceText* entries = g_entries.load();
  const size_t count = g_count.load();
  for (size_t i = 0; entries && i < count; ++i) {
    if (entries[i].id != id || !entries[i].text) continue;
    out = entries[i].text;
    return true;
  }
  // Copied before out is cleared, because the default may point into out itself.
  const std::wstring text = englishDefault ? englishDefault : L"";
  out.clear();
  if (text.empty()) return false;
  DrvLog("WARNING: Missing resource string %d (default: [%s])", id, DrvLogNarrow(text).c_str());
  out = L"<" + text + L">";
  return false;
}

bool DrvTranslate(std::wstring& out, int32_t id, const std::wstring& english) {
  return LoadResourceText(out, id, english.c_str());
}
