/*
 * Fills a combo box with languages and later applies the row the pilot picked, the two halves
 * being joined by the item data. FillLanguageList hangs the address of the table entry on each row
 * and ApplyChosenLanguage reads it back, so the localization's table has to outlive the list. The
 * choice either takes effect at once or is announced as waiting for a restart.
 */
#include "settings/ui/LanguageList.h"

#include "core/lists/StrList.h"
#include "core/locale/Localization.h"
#include "platform/os/text/text.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/message_box.h"

using namespace plat;

void FillLanguageList(CComboBox& combo) {
  const std::wstring current = g_localization.GetLanguage();
  const CStrList& table = g_localization.GetLanguageTable();
  for (int i = 0; i < table.GetSize(); ++i) {
    const auto* entry = static_cast<const CLanguageEntry*>(table.GetObject(i));
    if (!entry || !CLocalization::HasLanguageFonts(entry->code)) continue;
    // AddString returns the row the text landed on, which differs from i in a sorted combo or
    // after a skipped entry.
    const int item = combo.AddString(table.GetAt(i));
    combo.SetItemData(item, reinterpret_cast<uintptr_t>(entry));
  }
  for (int item = 0; item < combo.GetCount(); ++item) {
    const auto* entry = reinterpret_cast<const CLanguageEntry*>(combo.GetItemData(item));
    if (entry && entry->code == current) combo.SetCurSel(item);
  }
  combo.EnableWindow(combo.GetCount() > 1);
}

ELanguageChange ApplyChosenLanguage(CComboBox& combo, int32_t messageId, const std::wstring& productName) {
  const int row = combo.GetCurSel();
  const auto* entry = row < 0 ? nullptr : reinterpret_cast<const CLanguageEntry*>(combo.GetItemData(row));
  if (!entry || entry->code == g_localization.GetLanguage()) return ELanguageChange::kNone;
  if (g_localization.ApplyLanguageFonts(entry->code)) {
    std::wstring text = TranslatedText(messageId, L"New language will be used after %s is restarted!");
    // Only the first %s is replaced; a translation without one is shown unchanged.
    if (const size_t at = text.find(L"%s"); at != std::wstring::npos) text.replace(at, 2, productName);
    AfxMessageBox(text, MB_ICONINFORMATION);
    return ELanguageChange::kAfterRestart;
  }
  g_localization.SetLanguage(WideToUtf8(entry->code).c_str());
  return ELanguageChange::kNow;
}
