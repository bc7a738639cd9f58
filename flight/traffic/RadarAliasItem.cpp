/*
 * Holds the values of one alias and compares its key, the id type letter and then the id, in the
 * one order that both sorting and searching use.
 */
#include "flight/traffic/RadarAliasItem.h"

#include "flight/traffic/RpIds.h"

const wchar_t* const CRadarAliasItem::kTextNames[kTextCount] = {L"NAME", L"AIRFIELD", L"TYPE",
                                                                 L"REG",  L"COMPID",   L"FREQUENCY"};

// The texts keep their old values, so whoever reuses an item must set them all.
void CRadarAliasItem::Clear() {
  source = L'?';
  idType = L'?';
  id.clear();
}

void CRadarAliasItem::SetIdText(std::wstring_view text, wchar_t defaultLetter) {
  rp::SIdText split = rp::SplitIdText(text, defaultLetter);
  idType = rp::NormalizeAliasIdType(split.letter);
  id = std::move(split.id);
}

std::wstring CRadarAliasItem::GetIdText() const { return rp::JoinIdText(idType, id); }

void CRadarAliasItem::CopyFrom(const CRadarAliasItem& other) {
  source = other.source;
  idType = other.idType;
  id = other.id;
  for (int i = 0; i < kTextCount; ++i) texts[i] = other.texts[i];
}

// Only the searched letter is normalized here; the item's own must have been when it was stored.
int CompareAliasItems(const CRadarAliasItem& item, std::wstring_view id, wchar_t letter) {
  return rp::CompareIdKeys(item.idType, item.id, rp::NormalizeAliasIdType(letter), id);
}
