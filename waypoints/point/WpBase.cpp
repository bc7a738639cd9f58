/*
 * Keeps the data common to waypoints and builds the names and runway text shown or exported from
 * it. Texts, style and position sit in the object itself, while seldom used numbers and the
 * picture list share a block that Rare() makes on first need. Getters test for that block and
 * report unset or null without it, so reading never allocates.
 */
#include "waypoints/point/WpBase.h"

#include <atomic>
#include <cmath>
#include <cwctype>

#include "core/geo/Geodesy.h"
#include "config/settings/Settings.h"
#include "core/lists/StrList.h"
#include "core/memory/PoolObject.h"
#include "core/text/CheckedInt.h"
#include "core/text/FormatText.h"

namespace {

std::wstring_view WpBaseTrim(std::wstring_view text) {
  while (!text.empty() && std::iswspace(static_cast<wint_t>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::iswspace(static_cast<wint_t>(text.back()))) text.remove_suffix(1);
  return text;
}

// Parsed and copied lists are both made here, so they work with the same settings.
std::unique_ptr<CStrList> NewPictureList() {
  return std::make_unique<CStrList>(false, kDupIgnore, L'\'', L';');
}

}  // namespace

struct CWpBase::CRareFields : CPoolObject<CRareFields> {
  // A further number needs its own kUnset in this list, since elements left out would start at 0
  // and pass for real values.
  double numbers[kRareNumberCount] = {kUnset, kUnset, kUnset};
  std::unique_ptr<CStrList> pictures;
};

bool GetWpByCode() { return g_settings && g_settings->system.wpByCode; }

CWpBase::CWpBase() { ClearBase(); }

CWpBase::~CWpBase() = default;

double CWpBase::GetRare(RareField field) const { return m_rare ? m_rare->numbers[field] : kUnset; }

// A point without the field keeps no block for an unset value.
void CWpBase::SetRare(RareField field, double value) {
  if (m_rare || value != kUnset) Rare().numbers[field] = value;
}

CWpBase::CRareFields& CWpBase::Rare() {
  if (!m_rare) m_rare.reset(new CRareFields);
  return *m_rare;
}

const CStrList* CWpBase::GetPictures() const { return m_rare ? m_rare->pictures.get() : nullptr; }

void CWpBase::Clear() { ClearBase(); }

void CWpBase::ClearBase() {
  m_texts.Clear();
  m_rare.reset();
  style = kStyleUnknown;
  latitude = longitude = elevation = kUnset;
  fileIndex = -1;
  m_marks.store(0, std::memory_order_relaxed);
}

void CWpBase::CopyFrom(const CWpBase& source) {
  // Copying a point onto itself must stop here, as the reset of m_rare below would destroy the
  // fields about to be copied.
  if (&source == this) return;
  m_texts = source.m_texts;
  style = source.style;
  latitude = source.latitude;
  longitude = source.longitude;
  elevation = source.elevation;
  fileIndex = -1;
  m_marks.store(0, std::memory_order_relaxed);
  m_rare.reset();
  if (!source.m_rare) return;
  // The first Rare() call makes the block; the picture copy below uses m_rare directly and relies
  // on that.
  for (int i = 0; i < kRareNumberCount; ++i) Rare().numbers[i] = source.m_rare->numbers[i];
  if (const CStrList* pictures = source.m_rare->pictures.get()) {
    m_rare->pictures = NewPictureList();
    m_rare->pictures->CopyFrom(*pictures);
  }
}

std::wstring CWpBase::GetDisplayName() const {
  if (GetWpByCode() && !m_texts.IsEmpty(CWpTexts::kCode)) return GetCode();
  return GetName();
}

std::wstring CWpBase::GetExportName(const CWpNameFormat* format) const {
  std::wstring out = format && format->useCode ? GetCode() : std::wstring();
  if (out.empty()) out = GetName();
  if (format) {
    // A negative limit means none. The cut comes before the final trim, so "Bad Tolz" limited to 4
    // becomes "Bad", without the blank.
    if (format->maxNameLength >= 0 && size_t(format->maxNameLength) < out.size()) out.resize(size_t(format->maxNameLength));
    if (format->upperCase)
      for (wchar_t& c : out) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  }
  return std::wstring(WpBaseTrim(out));
}

std::wstring CWpBase::GetRunwayText() const {
  int n = 0;
  const double runwayDirection = GetRunwayDirection();
  // Runways are numbered in tens of degrees, and adding 5 first rounds to the nearest: 267 degrees
  // gives 27.2, thus 27, and the text "27/09".
  if (runwayDirection == kUnset || !ToIntChecked((runwayDirection * geo::kRadToDeg + 5.0) / 10.0, n)) return L"--/--";
  // Directions stored outside 0..360 degrees still name a runway.
  n %= 36;
  // The remainder keeps its sign, so -9 becomes 27 here. North is written 36, not 0, for either
  // end.
  if (n < 0) n += 36;
  if (n == 0) n = 36;
  int opposite = (n + 18) % 36;
  if (opposite == 0) opposite = 36;
  return FormattedText(L"%02.2d/%02.2d", n, opposite);
}

void CWpBase::UnsetLengthsOutOfRange() {
  auto outOfRange = [](double value) { return value != kUnset && !IsLengthInRange(value); };
  if (outOfRange(elevation)) elevation = kUnset;
  for (RareField field : {kRunwayLength, kRunwayWidth})
    if (outOfRange(GetRare(field))) SetRare(field, kUnset);
}

void CWpBase::SetPictures(const std::wstring& text) {
  // Rare() must come first: it makes the block that the next line reaches through m_rare. Any
  // earlier list is replaced, not added to.
  Rare().pictures = NewPictureList();
  m_rare->pictures->SetDelimitedText(text, true);
}

size_t CWpBase::HeapBytes() const {
  size_t bytes = m_texts.HeapBytes();
  if (!m_rare) return bytes;
  bytes += sizeof(CRareFields);
  if (const CStrList* pictures = m_rare->pictures.get()) {
    bytes += sizeof(CStrList);
    // Capacity is counted, not length, because that is what a string keeps reserved.
    for (int i = 0; i < pictures->GetSize(); ++i) bytes += pictures->GetAt(i).capacity() * sizeof(wchar_t);
  }
  return bytes;
}
