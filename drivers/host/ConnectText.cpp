/*
 * Builds the interface lists of the connection page and the text a library is opened with.
 * ExpandInterfaces splits the library's list and swaps its placeholders for the ports and cards
 * the caller passes in, which BuildOpenText joins again into single values. The functions keep no
 * state and return new values.
 */
#include "drivers/host/ConnectText.h"

#include <cwctype>

#include "drivers/host/StorageCards.h"

namespace {

bool StartsWith(const std::wstring& text, const wchar_t* prefix) { return text.rfind(prefix, 0) == 0; }

bool SameNoCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
  return true;
}

// Drops each item that removed accepts and puts the whole of with once at the place of the first
// one dropped. "AUTO,COM1,X,COM2" with the ports COM5 and COM6 gives "AUTO,COM5,COM6,X". When
// nothing is dropped, with is not inserted.
template <class Removed>
std::vector<std::wstring> Replace(const std::vector<std::wstring>& items, Removed removed,
                                  const std::vector<std::wstring>& with) {
  std::vector<std::wstring> out;
  size_t at = std::wstring::npos;
  for (const std::wstring& item : items) {
    if (!removed(item)) {
      out.push_back(item);
    } else if (at == std::wstring::npos) {
      at = out.size();
    }
  }
  if (at != std::wstring::npos) out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), with.begin(), with.end());
  return out;
}

}  // namespace

std::vector<std::wstring> SplitComma(const std::wstring& text) {
  std::vector<std::wstring> items;
  size_t at = 0;
  // at may equal the size behind a trailing comma; that item is empty and dropped, so "A,,B,"
  // gives A and B.
  while (at <= text.size()) {
    const size_t end = text.find(L',', at);
    const std::wstring item = text.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at);
    if (!item.empty()) items.push_back(item);
    if (end == std::wstring::npos) break;
    at = end + 1;
  }
  return items;
}

std::wstring JoinComma(const std::vector<std::wstring>& items) {
  std::wstring out;
  for (const std::wstring& item : items) out += (out.empty() ? L"" : L",") + item;
  return out;
}

std::vector<std::wstring> ExpandInterfaces(const std::wstring& intf, const std::vector<std::wstring>& ports,
                                           const std::vector<std::wstring>& cards) {
  std::vector<std::wstring> items = SplitComma(intf);
  // The placeholder is matched with its exact case and decides alone: without it, fixed names such
  // as COM1 stay. With it, they give way together with the GPD items.
  if (intf.find(L"COMx") != std::wstring::npos)
    items = Replace(items, [](const std::wstring& i) { return StartsWith(i, L"COM") || StartsWith(i, L"GPD"); }, ports);
  // Searched in the list as it stands after the ports went in. Without the placeholder, items
  // equal to a card root are left alone.
  if (JoinComma(items).find(L"FILEx") != std::wstring::npos)
    items = Replace(
        items,
        [&](const std::wstring& i) {
          if (SameNoCase(i, L"FILEx")) return true;
          for (const std::wstring& card : cards)
            if (SameNoCase(i, card)) return true;
          return false;
        },
        cards);
  return items;
}

std::wstring NormaliseInterface(std::wstring text) {
  // "com2" becomes "com2:" with its case kept; "COM2:" and names such as "AUTO" come back
  // unchanged.
  if (text.size() >= 3 && SameNoCase(text.substr(0, 3), L"COM") && text.back() != L':') text += L':';
  return text;
}

std::wstring BuildOpenText(const std::wstring& intf, const std::wstring& param, const std::vector<std::wstring>& ports,
                           const std::vector<std::wstring>& cards, bool vario) {
  std::wstring text = L"intf=" + intf + L"\r\nparam=" + param + L"\r\nautointf=" + JoinComma(ports) +
                      L"\r\nautofileintf=" + JoinComma(cards);
  if (vario) text += L"\r\nvario=ON";
  return text;
}

std::vector<std::wstring> CardFolders() { return GetStorageCardList(); }
