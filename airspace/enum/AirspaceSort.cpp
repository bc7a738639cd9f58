// Sorting a snapshot. The keys of every item are read once, under the item's
// lock, before sorting, so values the warning pass changes meanwhile cannot
// break the order; each comparison is a strict weak ordering (distances are
// compared by whole metres, ties broken by the next key and finally by name).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwctype>
#include <string>
#include <vector>

#include "airspace/enum/AirspaceEnum.h"
#include "core/objects/ItfArray.h"

using namespace airspace;

namespace {

// The sort keys of one item, copied out so that comparing needs no lock. The item pointer owns no
// reference; the list held by Sort keeps the object alive.
struct CSortEntry {
  CItfBase* item = nullptr;
  double edge = kNoValue, vertical = kNoValue, centre = kNoValue, issued = kNoValue;
  float lower = 0, upper = 0;
  bool notam = false;
  unsigned char location[4] = {};
  std::wstring name, upperName, notamId, upperNotamId, upperNumber;
};

std::wstring AirspaceSortUpper(const std::wstring& text) {
  std::wstring out(text);
  for (wchar_t& c : out) c = static_cast<wchar_t>(std::towupper(c));
  return out;
}

CSortEntry ReadKeys(CItfBase* base) {
  CSortEntry e;
  e.item = base;
  base->AddRef();
  if (!ItfLockReferenced(base, ITF_LOCK_SHARED, 1000)) return e;  // unreadable: default keys
  const auto* item = static_cast<const CAirspaceItem*>(base);
  e.edge = item->edgeDistance;
  e.vertical = item->verticalDistance;
  e.centre = item->centreDistance;
  e.issued = item->Notam().issued;
  e.lower = item->lower;
  e.upper = item->upper;
  e.notam = item->type == kTypeNotam;
  std::memcpy(e.location, item->Notam().location, 4);
  e.notamId = item->Notam().id;
  e.upperNotamId = AirspaceSortUpper(item->Notam().id);
  // A NOTAM is ordered by its id wherever the name key is used, including as the tie-break.
  e.upperName = e.notam ? e.upperNotamId : AirspaceSortUpper(item->name.Get());
  e.upperNumber = AirspaceSortUpper(item->GetNotamNumber());
  base->Unlock(ITF_LOCK_SHARED);
  base->Release();
  return e;
}

// Distances compare by whole metres (so values within a metre tie).
int CompareMetres(double a, double b) {
  // Floor, not truncation, keeps the two sides of zero apart: -0.5 becomes -1 and 0.3 becomes 0,
  // while 12.1 and 12.9 tie at 12.
  const double fa = std::floor(a), fb = std::floor(b);
  return fa < fb ? -1 : fa > fb ? 1 : 0;
}

template <class T>
int Compare(const T& a, const T& b) {
  return a < b ? -1 : b < a ? 1 : 0;
}

int CompareVertical(const CSortEntry& a, const CSortEntry& b) {
  // An item with a known vertical distance goes before one without, and two without tie, so
  // kNoValue is not compared as if it were a distance.
  const bool da = a.vertical != kNoValue, db = b.vertical != kNoValue;
  if (da && db) return CompareMetres(a.vertical, b.vertical);
  if (da != db) return da ? -1 : 1;
  return 0;
}

// Returns a negative number when a goes first. Keys that break out of the switch fall back to the
// name on a tie; those that return directly leave ties to the stable sort, which keeps the earlier
// order.
int CompareKey(int key, const CSortEntry& a, const CSortEntry& b) {
  int c = 0;
  switch (key) {
    case kAirspaceSortDistance:
      if (!(c = CompareMetres(a.edge, b.edge))) c = CompareVertical(a, b);
      break;
    case kAirspaceSortName:
      if (!(c = Compare(a.upperName, b.upperName))) c = CompareMetres(a.edge, b.edge);
      break;
    case kAirspaceSortLower:
      if (!(c = Compare(a.lower, b.lower))) c = Compare(a.upper, b.upper);
      break;
    case kAirspaceSortNotamDistance: {
      // Items with a negative edge distance come first and are ranked by centre distance, the
      // others by edge distance. With edge -20 and centre 100, an item precedes one with edge -500
      // and centre 3000, and both precede one with edge 10.
      const bool ia = a.edge < 0 && a.edge != kNoValue, ib = b.edge < 0 && b.edge != kNoValue;
      if (ia != ib) return ia ? -1 : 1;
      if (!(c = ia ? CompareMetres(a.centre, b.centre) : CompareMetres(a.edge, b.edge))) c = CompareVertical(a, b);
      break;
    }
    // Compares four raw bytes, so case counts and no terminator is needed.
    case kAirspaceSortNotamLocation: return std::memcmp(a.location, b.location, 4);
    case kAirspaceSortNotamNumber: return Compare(a.upperNumber, b.upperNumber);
    case kAirspaceSortNotamFir: return Compare(a.upperNotamId, b.upperNotamId);
    case kAirspaceSortNotamIssued: return Compare(b.issued, a.issued);  // later first
    case kAirspaceSortNotamId: return Compare(a.notamId, b.notamId);
    default: return 0;
  }
  return c ? c : Compare(a.upperName, b.upperName);
}

}  // namespace

// Works in three steps: copy and reference the pointers under the array lock, read keys and sort
// without it, then write the new order back under the lock if the content is still the same.
void CAirspaceEnum::Sort(int key, bool ascending) {
  std::vector<CItfBase*> items;
  int32_t counter = 0;
  WithItems([&](CItfBase** array, int32_t count) {
    items.assign(array, array + count);
    for (CItfBase* item : items) item->AddRef();
    counter = GetSourceChangeCount();
  });
  if (items.size() < 2) {
    for (CItfBase* item : items) item->Release();
    return;
  }
  std::vector<CSortEntry> entries;
  entries.reserve(items.size());
  for (CItfBase* item : items) entries.push_back(ReadKeys(item));
  std::stable_sort(entries.begin(), entries.end(), [key, ascending](const CSortEntry& a, const CSortEntry& b) {
    const int c = CompareKey(key, a, b);
    // Descending order tests c > 0 rather than negating the ascending test, because equal entries
    // must compare false both ways. Ties therefore keep their earlier order in either direction.
    return ascending ? c < 0 : c > 0;
  });
  WithItems([&](CItfBase** array, int32_t count) {
    // Refilled meanwhile: the new content is not reordered with the old keys.
    if (count != static_cast<int32_t>(entries.size()) || GetSourceChangeCount() != counter) return;
    // An equal count and change counter do not prove the same items, as another fill could choose
    // differently. Comparing the sorted pointers does, and the references held here stop an
    // address from being reused meanwhile. The write is then a pure reordering, so the array's
    // reference counts stay right.
    std::vector<CItfBase*> now(array, array + count), before(items);
    std::sort(now.begin(), now.end());
    std::sort(before.begin(), before.end());
    if (now != before) return;
    for (int32_t i = 0; i < count; ++i) array[i] = entries[static_cast<size_t>(i)].item;
  });
  for (CItfBase* item : items) item->Release();
}
