#pragma once
// The map symbols of the map page being edited: for the symbol chosen, its
// visibility, clickability, legend, outline, fill, size and drawing type, and
// "Reset position"; most changes go into the screen item at once, so the
// preview shows them, and the whole look is stored when another symbol is
// chosen and on OK.
#include <memory>
#include <string>
#include <vector>

#include "settings/common/SettingsPage.h"
#include "settings/symbols/SymbolLook.h"

class CMapPage;
class CMapSym;
class CSymbolPreview;

class CPageSymbols : public CSettingsPage {
 public:
  explicit CPageSymbols(CSettings& settings);
  ~CPageSymbols() override;
  bool OnInitDialogBody() override;

  // The symbol shown (a row of the symbol list) and its screen item; null without one.
  int Symbol() const { return m_symbol; }
  CMapSym* Item() const { return m_item; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool Store() override;
  void OnSymbol();
  void OnType();
  void OnFill();
  void OnLegend();
  void OnOutline();
  void OnResetPosition();
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  void ShowSymbol();
  void StoreSymbol();
  void Relayout();
  void LiveChange();

  std::unique_ptr<CSymbolPreview> m_preview;
  CMapPage* m_page = nullptr;
  CMapSym* m_item = nullptr;
  int m_symbol = 0;
  bool m_resetPosition = false;
  std::vector<std::wstring> m_types;
  SSymbolLook m_look;
};

void RegisterSymbolsTemplates();
