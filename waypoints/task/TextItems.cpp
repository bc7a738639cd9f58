/*
 * Splits a delimited text into key=value pairs and hands each one to a callback; the value is a
 * view into a list that lives only for the call, so a callback must copy what it keeps.
 */
#include "waypoints/task/TextItems.h"

#include <cwctype>

#include "core/geo/UnitNames.h"
#include "core/lists/StrList.h"

std::wstring_view TrimWhite(std::wstring_view text) {
  while (!text.empty() && std::iswspace(static_cast<wint_t>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::iswspace(static_cast<wint_t>(text.back()))) text.remove_suffix(1);
  return text;
}

void ForEachTextItem(const std::wstring& text, int first, const TextItemFn& fn) {
  CStrList items;
  const int count = items.SetDelimitedText(text, true);
  for (int i = first; i < count; ++i) {
    const std::wstring_view item = items.GetAt(i);
    // Only the first '=' divides the item, so "Name=a=b" gives the key NAME and the value "a=b".
    const size_t eq = item.find(L'=');
    if (eq == std::wstring_view::npos) continue;
    fn(ToUpperText(TrimWhite(item.substr(0, eq))), TrimWhite(item.substr(eq + 1)));
  }
}
