/*
 * Decides whether a waypoint is shown, by name prefix, style bits and source file, where any one
 * criterion is enough to hide it. Accepts looks at the enabled flag first, so code that changes
 * the fields directly must call UpdateEnabled before the change takes effect.
 */
#include "waypoints/select/WpFilter.h"

#include "waypoints/container/WpContainer.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/container/WpGlobals.h"
#include "waypoints/point/WpItem.h"

CWpFilter g_wpFilter;

void SetBit(uint8_t* bytes, int32_t n) {
  // Style 10 lands in byte 1 as bit 2, value 4. The upper end is not checked here: the caller must
  // keep n within its array.
  if (bytes && n >= 0) bytes[n / 8] = uint8_t(bytes[n / 8] | (1u << (n % 8)));
}

CWpFilter::CWpFilter() { Clear(); }

void CWpFilter::Clear() {
  nameFilterOn = false;
  prefix.clear();
  excludedTypes[0] = excludedTypes[1] = excludedTypes[2] = 0;
  excludedFiles.RemoveAll();
  enabled = false;
}

void CWpFilter::CopyFrom(const CWpFilter& other) {
  if (&other == this) return;
  nameFilterOn = other.nameFilterOn;
  prefix = other.prefix;
  for (int i = 0; i < 3; ++i) excludedTypes[i] = other.excludedTypes[i];
  excludedFiles.CopyFrom(other.excludedFiles);
  enabled = other.enabled;
}

bool CWpFilter::IsTypeExcluded(int32_t style) const {
  // Three bytes hold 24 codes; a style outside them cannot be excluded.
  if (style < 0 || style >= 24) return false;
  return (excludedTypes[style / 8] & (1u << (style % 8))) != 0;
}

void CWpFilter::UpdateEnabled() {
  enabled = (nameFilterOn && !prefix.empty()) || excludedTypes[0] || excludedTypes[1] || excludedTypes[2] ||
            excludedFiles.GetSize() > 0;
}

bool CWpFilter::NameStartsWith(std::wstring_view prefix, std::wstring_view name) {
  // An empty prefix matches every name, and a name shorter than the prefix matches none.
  return name.size() >= prefix.size() && WpTextEqualNoCase(name.substr(0, prefix.size()), prefix);
}

bool CWpFilter::Accepts(const CWpBase* waypoint) const {
  if (!waypoint) return false;
  if (!enabled) return true;
  if (nameFilterOn && !prefix.empty() && !NameStartsWith(prefix, waypoint->GetDisplayName())) return false;
  if (IsTypeExcluded(waypoint->style)) return false;
  CWpLoadedFile file;
  // A point without a loaded file cannot be hidden by the file list.
  if (waypoint->fileIndex >= 0 && GetWpContainer() && GetWpContainer()->GetLoadedFile(waypoint->fileIndex, file))
    if (excludedFiles.FindNoCase(file.path) >= 0) return false;
  return true;
}

int32_t CWpFilter::CountPrefixMatches(CWpEnumMid& snapshot, std::wstring_view prefix) {
  int32_t matches = 0;
  const int32_t count = snapshot.GetCount();
  for (int32_t i = 0; i < count; ++i) {
    CWpItem* item = snapshot.GetItem(i, ITF_LOCK_SHARED);
    // Points whose lock is not obtained are left out of the count.
    if (!item) continue;
    if (NameStartsWith(prefix, item->GetDisplayName())) ++matches;
    item->Unlock(ITF_LOCK_SHARED);
    item->Release();
  }
  return matches;
}
