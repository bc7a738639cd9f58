/*
 * Fills four lists with outlines and finds them again by name. Load empties the lists, then gives
 * each its built-in definitions followed by the user's from numbered profile sections, so within a
 * list a built-in wins over a user definition of the same name. A lookup holds a shared lock on an
 * item while it compares names; FindAny gives that lock back before returning, FindByName passes
 * it on to the caller.
 */
#include "config/symbols/SymDefSet.h"

#include <cwctype>
#include <string>
#include <vector>

#include "config/symbols/SymDef.h"
#include "core/settings/ProfileArchive.h"

CSymDefSet* g_symDefSet = nullptr;

namespace {

struct ListSource {
  const wchar_t* baseName;
  std::vector<int32_t> builtins;
};
// Indexed by the List enum, so the rows must keep its order. The first built-in of a row is also
// what FindByName falls back to.
const ListSource kSources[CSymDefSet::kListCount] = {
    {L"SymDefAirplane", {kSymParaglider1, kSymGlider1, kSymGlider2, kSymGlider3, kSymGlider4, kSymAircraft}},
    {L"SymDefWind", {kSymArrow}},
    {L"SymDefOrientation", {kSymMarker}},
    {L"SymDefFinalGlide", {kSymFinalGlide}},
};

bool SameNoCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  }
  return true;
}

// The point pairs of a user definition; empty when the stored bytes do not
// hold the stated count or the count is beyond any real outline.
std::vector<int16_t> DecodePoints(const std::vector<uint8_t>& bytes, int32_t count) {
  // A point takes 4 bytes, two 16-bit values; surplus bytes are ignored. The count is checked
  // before it sizes the vector.
  if (count < 1 || count > CSymDefSet::kMaxUserPoints || bytes.size() < static_cast<size_t>(count) * 4) return {};
  std::vector<int16_t> points(static_cast<size_t>(count) * 2);
  for (size_t i = 0; i < points.size(); ++i) {
    // Low byte first: 0x34 0x12 gives 0x1234, and 0xFF 0xFF gives -1 through the signed cast.
    points[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  }
  return points;
}

}  // namespace

CSymDefSet::CSymDefSet() {
  for (CItfContainer& list : m_lists) list.Unlock(ITF_LOCK_EXCLUSIVE);
}

CSymDefSet::~CSymDefSet() { Clear(); }

void CSymDefSet::Clear() {
  for (CItfContainer& list : m_lists) list.RemoveAll();
}

void CSymDefSet::Load(CProfileArchive* archive) {
  Clear();
  for (int32_t list = 0; list < kListCount; ++list) {
    for (int32_t which : kSources[list].builtins) m_lists[list].Add(GetBuiltinSymbol(which));
    if (archive) LoadUserDefinitions(archive, list, kSources[list].baseName);
  }
}

void CSymDefSet::LoadUserDefinitions(CProfileArchive* archive, int32_t list, const wchar_t* baseName) {
  // Sections are numbered from 1 without gaps: the first with missing or unusable data ends the
  // reading, so of sections 1, 2 and 4 only 1 and 2 are loaded.
  for (int n = 1;; ++n) {
    const std::wstring section = baseName + std::to_wstring(n);
    std::wstring name;
    archive->GetString(name, section.c_str(), L"Name", L"");
    const double factor = archive->GetDouble(section.c_str(), L"FactorBase", 0.0);
    const int32_t count = archive->GetInt(section.c_str(), L"NumPoints", 0);
    std::vector<uint8_t> bytes;
    if (!archive->GetBinary(section.c_str(), L"Points", bytes)) return;
    if (name.empty() || factor < 0.001 || count < 1) return;
    std::vector<int16_t> points = DecodePoints(bytes, count);
    if (points.empty()) return;
    CSymDef* definition = new CSymDef(name, factor, std::move(points));
    m_lists[list].Add(definition);
    // The definition was created locked exclusively; it must be unlocked before lookups can take
    // their shared lock. Releasing the creator's reference leaves the definition to the list.
    definition->Unlock(ITF_LOCK_EXCLUSIVE);
    definition->Release();
  }
}

CSymDef* CSymDefSet::FindAny(const std::wstring& name) {
  for (CItfContainer& list : m_lists) {
    for (int32_t i = 0; i < list.GetCount(); ++i) {
      CItfBase* item = list.GetAt(i, ITF_LOCK_SHARED, 1000);
      if (!item) continue;
      CSymDef* definition = static_cast<CSymDef*>(item);
      const bool match = SameNoCase(definition->GetName(), name);
      item->Unlock(ITF_LOCK_SHARED);
      item->Release();
      // Lock and reference are already given back, so the pointer of a user definition is good
      // only until Clear or Load empties the lists, unless someone else holds a reference.
      if (match) return definition;
    }
  }
  return nullptr;
}

CSymDef* CSymDefSet::FindByName(int32_t list, const std::wstring& name, bool fallback) {
  if (list < 0 || list >= kListCount) return nullptr;
  CItfContainer& items = m_lists[list];
  for (int32_t i = 0; i < items.GetCount(); ++i) {
    CItfBase* item = items.GetAt(i, ITF_LOCK_SHARED, 1000);
    if (!item) continue;
    // Keeps the lock and reference taken by GetAt, so the caller must Unlock(ITF_LOCK_SHARED) and
    // Release. Items that do not match are given back below.
    if (SameNoCase(static_cast<CSymDef*>(item)->GetName(), name)) return static_cast<CSymDef*>(item);
    item->Unlock(ITF_LOCK_SHARED);
    item->Release();
  }
  if (!fallback || items.GetCount() == 0) return nullptr;
  return static_cast<CSymDef*>(items.GetAt(0, ITF_LOCK_SHARED, 1000));
}
