#pragma once
// One alias (buddy) entry: the names a pilot recognises for a traffic id,
// from the user's list ('U') or the network database file ('F').
#include <string>
#include <string_view>

#include "core/memory/PoolObject.h"
#include "core/objects/ItfBase.h"

class CRadarAliasItem : public CItfBase, public CPoolObject<CRadarAliasItem> {
 public:
  enum Text { kName, kAirfield, kType, kReg, kCompId, kFrequency, kTextCount };
  // The element names of the alias files, in Text order.
  static const wchar_t* const kTextNames[kTextCount];

  CRadarAliasItem() { Clear(); }
  const wchar_t* GetClassName() const override { return L"CRadarAliasItem"; }
  void Clear();
  // As a target's id text; an 'I' type is stored as 'G'.
  void SetIdText(std::wstring_view text, wchar_t defaultLetter);
  std::wstring GetIdText() const;
  void CopyFrom(const CRadarAliasItem& other);

  wchar_t source = L'?';
  wchar_t idType = L'?';
  std::wstring id;
  std::wstring texts[kTextCount];
};

// Negative when the item sorts before (id, letter): letter, then id case-insensitively.
int CompareAliasItems(const CRadarAliasItem& item, std::wstring_view id, wchar_t letter);
