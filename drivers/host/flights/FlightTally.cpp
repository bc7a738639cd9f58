/*
 * Gathers the names of flights that were cut off or not kept and turns them into status text; Take
 * runs once per finished job, and Note covers what came since the last Clear.
 */
#include "drivers/host/flights/FlightTally.h"

#include "core/locale/Localization.h"
#include "drivers/framework/device/DrvResult.h"

namespace {

std::wstring NamesAfter(const std::wstring& label, const std::vector<std::wstring>& names) {
  if (names.empty()) return {};
  // The leading blank lets the part follow other text, as in " Cut off: a.igc, b.igc."
  std::wstring text = L" " + label + L" ";
  for (size_t i = 0; i < names.size(); ++i) text += (i ? L", " : L"") + names[i];
  return text + L".";
}

}  // namespace

void CFlightTally::Clear() {
  m_cut.clear();
  m_notSaved.clear();
}

bool CFlightTally::Take(int result, const std::wstring& file) {
  if (result == kDrvFlightCutOff) m_cut.push_back(file);
  if (result == kDrvFlightDamaged) m_notSaved.push_back(file);
  return result == kDrvOk || result == kDrvFlightCutOff || result == kDrvFlightDamaged;
}

std::wstring CFlightTally::Note() const {
  return NamesAfter(TranslatedText(0, L"Cut off:"), m_cut) + NamesAfter(TranslatedText(0, L"Not saved:"), m_notSaved);
}

std::wstring FlightNotSavedText(const std::wstring& file) {
  std::wstring text = TranslatedText(0, L"The flight %s was not saved.");
  // A translation without %s is returned as it stands, without the file name.
  if (const size_t at = text.find(L"%s"); at != std::wstring::npos) text.replace(at, 2, file);
  return text;
}
