/*
 * Hands out the factory that makes a page's symbols and navboxes: the registered one, or the plain
 * one while the registered pointer is null. A plain symbol starts with what the CMapSym
 * constructor sets and is then adjusted from a table of looks.
 */
#include "config/items/ScreenItemFactory.h"

#include <atomic>

#include "config/items/NavBox.h"

namespace {

// Look of each symbol type where it differs from a plain item.
struct SymbolLook {
  int32_t id;
  int32_t anchor;
  uint8_t visible;
  uint8_t alpha;
  uint8_t persistent;
};
constexpr SymbolLook kLooks[] = {
    {1, 0, 1, 255, 0},  {2, 0, 1, 255, 0},  {5, 1, 0, 0, 1},   {9, 0, 0, 128, 1},   {11, 1, 1, 0, 1},
    {15, 1, 1, 0, 1},   {16, 1, 1, 255, 1}, {17, 0, 0, 255, 1}, {18, 0, 1, 0, 1},  {19, 1, 0, 128, 1},
};

class CPlainItemFactory : public IScreenItemFactory {
 public:
  CMapSym* CreateSymbol(const std::wstring& typeName, int32_t id) override {
    CMapSym* item = new CMapSym(typeName, id);
    for (const SymbolLook& look : kLooks) {
      // Symbol ids 10, 12, 13 and 14 have no row, so those symbols keep the constructor's values.
      if (look.id != id) continue;
      item->anchor = look.anchor;
      item->visible = look.visible;
      item->alpha = look.alpha;
      item->persistent = look.persistent;
    }
    return item;
  }
  CNavBox* CreateNavBox(int32_t groupBits, const std::wstring& shortName, int32_t valueId, const wchar_t* longName,
                        int32_t longNameTextId, bool visible) override {
    return new CNavBox(groupBits, shortName, valueId, longName, longNameTextId, visible);
  }
};

CPlainItemFactory g_plainFactory;
// Not owned: a registered factory must outlive its use through this pointer.
std::atomic<IScreenItemFactory*> g_factory{nullptr};

}  // namespace

void SetScreenItemFactory(IScreenItemFactory* factory) { g_factory.store(factory); }

IScreenItemFactory& GetPlainScreenItemFactory() { return g_plainFactory; }

IScreenItemFactory& GetScreenItemFactory() {
  // Loaded once, so the null test and the dereference see the same pointer even if another thread
  // registers a factory in between.
  IScreenItemFactory* factory = g_factory.load();
  return factory ? *factory : g_plainFactory;
}
