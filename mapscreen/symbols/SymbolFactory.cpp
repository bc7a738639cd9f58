/*
 * Creates the map symbols by id and gives the outline symbols their shapes. Those are created
 * without a definition, so BindPageSymbols has to run once they are on the page, and again when
 * the page names other outlines.
 */
#include "mapscreen/symbols/SymbolFactory.h"

#include "config/mappage/MapPage.h"
#include "config/symbols/SymDef.h"
#include "config/symbols/SymDefSet.h"
#include "mapscreen/symbols/DirectionSyms.h"
#include "mapscreen/symbols/FinalGlideSym.h"
#include "mapscreen/symbols/GestureSyms.h"
#include "mapscreen/symbols/RadarSym.h"
#include "mapscreen/symbols/StfSym.h"
#include "mapscreen/symbols/VarioSym.h"
#include "mapscreen/symbols/WindSym.h"

namespace {

// The program's set, or the built-in outlines before start-up loaded it.
CSymDefSet& DefinitionSet() {
  if (g_symDefSet) return *g_symDefSet;
  // Built once, at the first call that finds no program set. Later calls prefer the program's set
  // as soon as it exists.
  static CSymDefSet* builtins = [] {
    auto* set = new CSymDefSet;  // lives as long as the built-in outlines
    set->Load(nullptr);
    return set;
  }();
  return *builtins;
}

void Bind(CMapPage& page, int32_t id, int32_t list, const std::wstring& name) {
  auto* shape = dynamic_cast<CShapeSym*>(page.FindSym(id));
  // The page may lack this symbol, or hold one that is not an outline.
  if (!shape) return;
  CSymDef* def = DefinitionSet().FindByName(list, name, true);
  shape->SetDef(def);
  if (!def) return;
  // FindByName hands the definition over locked and referenced. SetDef has taken its own reference
  // by now, so both can be given back here; releasing before SetDef could leave it a dead pointer.
  def->Unlock(ITF_LOCK_SHARED);
  def->Release();
}

}  // namespace

// Each call makes a new object, which the caller takes over.
CMapSym* CreateMapSymbol(const std::wstring& typeName, int32_t id) {
  switch (id) {
    case CSimArrowSym::kId: return new CSimArrowSym();
    case CDragSym::kId: return new CDragSym();
    case CVarioSym::kId: return new CVarioSym();
    case CAirplaneSym::kId: return new CAirplaneSym(typeName, nullptr);
    case COrientationSym::kId: return new COrientationSym(typeName, nullptr);
    case CWindSym::kId: return new CWindSym(typeName, nullptr);
    case CFinalGlideSym::kId: return new CFinalGlideSym(typeName, nullptr);
    case CStfSym::kId: return new CStfSym();
    case CKestraRadarSym::kId: return new CKestraRadarSym();
    default: return nullptr;
  }
}

void BindPageSymbols(CMapPage& page) {
  Bind(page, CAirplaneSym::kId, CSymDefSet::kAirplane, page.symAirplane);
  Bind(page, COrientationSym::kId, CSymDefSet::kOrientation, page.symOrientation);
  Bind(page, CWindSym::kId, CSymDefSet::kWind, page.symWind);
  Bind(page, CFinalGlideSym::kId, CSymDefSet::kFinalGlide, page.symFinalGlide);
}
