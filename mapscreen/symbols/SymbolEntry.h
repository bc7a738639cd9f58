#pragma once
// The item's own profile entry opened again after the base attributes, for
// the attributes of its type; the archive's current element until EndElement.
#include "config/items/MapSym.h"
#include "core/settings/ProfileArchive.h"

namespace mapsymbols {

inline void OpenOwnEntry(CProfileArchive& archive, const wchar_t* section, const CMapSym& item) {
  std::wstring text;
  archive.OpenElement(text, section, item.GetEntryName().c_str(), L"CMapSym", item.name.c_str());
}

inline void CreateOwnEntry(CProfileArchive& archive, const wchar_t* section, const CMapSym& item) {
  archive.CreateElement(section, item.GetEntryName().c_str(), L"CMapSym", item.name.c_str());
}

}  // namespace mapsymbols
