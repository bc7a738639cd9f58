#pragma once
// The base of the settings pages: the template triple, the caption with its
// text id, and the store that either takes every field of the page or, on a
// bad entry, none: the page stays, and the message names the page, the field
// and what it accepts.
#include <cstdint>
#include <string>

#include "app/ui/dialogs/VtxPropSheet.h"

class CSettings;

class CSettingsPage : public CVtxPropPage {
 public:
  CSettingsPage(CSettings& settings, int32_t portrait, int32_t landscape, int32_t tall, int32_t captionId,
                const wchar_t* caption);

  // The sheet's OK on a page that was opened: data exchange, then Store.
  bool OnApply() final;
  // Binds the page's spin buttons to their edits and ranges.
  bool OnInitDialogBody() override;
  // A spin's step goes into its edit; a number typed into the edit is pulled
  // into the spin's range when the edit is left.
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
  // The translated caption, as the message names it.
  std::wstring Caption() const;
  // What the stored page does outside the settings object (live tables,
  // other stores, devices). The sheet calls it only once every opened page
  // has stored, so a refusal on any page leaves none of it done; the undo
  // copy covers what Store wrote.
  virtual void Act() {}
  // Whether the page's last OK stored it (a sheet of other pages calls Act itself).
  bool Stored() const { return m_stored; }

 protected:
  // Parses every field first; stores and adds the change bits only when all
  // are good. False after Refuse.
  virtual bool Store() = 0;
  // "Invalid entry on page [Caption]!" with the field and what it accepts;
  // the field takes the focus. Always false.
  bool Refuse(int fieldId, const std::wstring& field, const std::wstring& accepts);

  CSettings& m_settings;

 private:
  int32_t m_portrait;
  int32_t m_tall;
  int32_t m_captionId;
  const wchar_t* m_caption;
  bool m_stored = false;
};

// The message of a refused field (for tests and the script's print).
std::wstring InvalidEntryText(const std::wstring& page, const std::wstring& field, const std::wstring& accepts);
