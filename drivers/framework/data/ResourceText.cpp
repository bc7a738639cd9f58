#include "drivers/framework/data/ResourceText.h"

bool LoadResourceText(std::wstring& out, int id, const wchar_t* englishDefault) {
  out = englishDefault ? englishDefault : L"";
  return !out.empty();
}
