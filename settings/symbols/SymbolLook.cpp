/*
 * Carries one map symbol's settings between its screen item and a plain look that a settings page
 * can show and edit. SymbolTypeNames gives the list of drawing types, and ReadSymbolLook and
 * StoreSymbolLook both need that same list, because the look holds only a row in it. Both pick the
 * source of size and type from the item's class, with the same tests in the same order, so a
 * change to one branch needs its twin. Some values belong to the map page and not to the item: the
 * radar's size and the names of the chosen outlines.
 */
#include "settings/symbols/SymbolLook.h"

#include <cmath>

#include "app/ui/ComboTable.h"
#include "config/mappage/MapPage.h"
#include "config/symbols/SymDef.h"
#include "config/symbols/SymDefSet.h"
#include "mapscreen/symbols/ShapeSym.h"
#include "mapscreen/symbols/StfSym.h"
#include "mapscreen/symbols/VarioSym.h"
#include "settings/common/FillRows.h"

namespace {
// The radar is known by its item id and not by its class, because its size is kept in the map
// page.
constexpr int32_t kRadarId = 19;

// Rounds to the nearest, halves away from zero: a factor of 1.29 gives 12.9 and so slider position
// 13, where a plain cast would give 12.
int32_t Rounded(double v) { return static_cast<int32_t>(std::lround(v)); }

// The row whose value is nearest (the first of equally near ones).
int32_t NearestRow(const ComboTableRow* table, double value) {
  // Stays -1 when the table has no rows. The loop has no count, so a table must end with a row
  // whose id is negative.
  int32_t best = -1;
  for (int32_t i = 0; table[i].id >= 0; ++i)
    if (best < 0 || std::fabs(table[i].value - value) < std::fabs(table[best].value - value)) best = i;
  return best;
}

// The page's key holding the outline chosen for a group.
std::wstring* SymbolKey(CMapPage& page, int32_t list) {
  // Points into the page itself, so the caller's assignment changes the page. Null means the group
  // has no key there and the name is not kept.
  switch (list) {
    case CSymDefSet::kAirplane: return &page.symAirplane;
    case CSymDefSet::kWind: return &page.symWind;
    case CSymDefSet::kOrientation: return &page.symOrientation;
    case CSymDefSet::kFinalGlide: return &page.symFinalGlide;
    default: return nullptr;
  }
}

// The definition of that name in the group, referenced and unlocked for the item.
CSymDef* TakeDef(int32_t list, const std::wstring& name) {
  if (!g_symDefSet) return nullptr;
  CSymDef* def = g_symDefSet->FindByName(list, name, false);
  // Only the lock is given up here. The reference stays with the caller, who must release it.
  if (def) def->Unlock(ITF_LOCK_SHARED);
  return def;
}
}  // namespace

// The row number used throughout is an index into this table, so its order must stay that of
// kSymbolRowsCombo. The four flags are, in order, the visible, clickable, legend and outline
// boxes.
const SSymbolRow kSymbolRowTable[kSymbolRows] = {
    {45011, L"Aircraft", 10, CSymDefSet::kAirplane, true, false, false, false},
    {45012, L"Wind", 13, CSymDefSet::kWind, true, true, false, true},
    {45013, L"Orientation", 12, CSymDefSet::kOrientation, true, true, false, false},
    {45048, L"Final glide", 14, CSymDefSet::kFinalGlide, true, true, false, true},
    {45323, L"Scale", 16, kNoTypes, true, true, false, true},
    {45337, L"Task button", 15, kNoTypes, false, true, false, true},
    {45500, L"Speed to fly", 17, kNoTypes, true, false, false, false},
    {45673, L"Radar", kRadarId, kNoTypes, true, true, false, true},
    {45946, L"Vario", 9, kVarioTypes, true, false, true, true},
};

const ComboTableRow kSymbolRowsCombo[] = {
    {0, 45011, L"Aircraft", 10},    {1, 45012, L"Wind", 13},          {2, 45013, L"Orientation", 12},
    {3, 45048, L"Final glide", 14}, {4, 45323, L"Scale", 16},         {5, 45337, L"Task button", 15},
    {6, 45500, L"Speed to fly", 17}, {7, 45673, L"Radar", 19},        {8, 45946, L"Vario", 9},
    {-1, 0, nullptr, 0},
};

// The last number is the vario's type as the item holds it; reading and storing both go through
// it.
const ComboTableRow kVarioTypeRows[] = {{0, 46009, L"Vario 1", 0}, {1, 46010, L"Vario 2", 1}, {-1, 0, nullptr, 0}};

std::vector<std::wstring> SymbolTypeNames(int32_t typeList) {
  std::vector<std::wstring> names;
  if (typeList == kVarioTypes) {
    for (const ComboTableRow* r = kVarioTypeRows; r->id >= 0; ++r) names.emplace_back(r->text);
  } else if (typeList >= 0 && typeList < CSymDefSet::kListCount && g_symDefSet) {
    CItfContainer& list = g_symDefSet->GetList(typeList);
    // Each entry comes with a reference that is released whether or not it is a CSymDef. Skipped
    // entries leave no gap, so a row in names can differ from the index in the group; later code
    // therefore matches by name.
    for (int32_t i = 0; i < list.GetCount(); ++i) {
      CItfBase* entry = list.GetAt(i, ITF_LOCK_NONE, 0);
      if (!entry) continue;
      if (auto* def = dynamic_cast<CSymDef*>(entry)) names.push_back(def->GetName());
      entry->Release();
    }
  }
  return names;
}

void ReadSymbolLook(const CMapPage& page, const CMapSym& item, int row, const std::vector<std::wstring>& types,
                    SSymbolLook& look) {
  // The row is not checked and must be from 0 to kSymbolRows - 1.
  const SSymbolRow& r = kSymbolRowTable[row];
  look.typeRow = -1;
  look.sized = true;
  // A shape whose row has no outline group fails this test and goes on to the branches below.
  if (const auto* shape = dynamic_cast<const CShapeSym*>(&item); shape && r.typeList >= 0) {
    look.size = Rounded(shape->GetFactor() * 10.0);
    // An outline name that is not in the list shows as the first type. With equal names the last
    // one wins.
    look.typeRow = types.empty() ? -1 : 0;
    const std::wstring name = shape->GetDef() ? shape->GetDef()->GetName() : std::wstring();
    for (size_t i = 0; i < types.size(); ++i)
      if (types[i] == name) look.typeRow = static_cast<int32_t>(i);
  } else if (const auto* stf = dynamic_cast<const CStfSym*>(&item)) {
    look.size = Rounded(stf->GetFactor() * 10.0);
  } else if (item.id == kRadarId) {
    // The radar's scale is 20 and not 10: a stored size of 0.75 shows as 15, and storing divides
    // by 20 to match.
    look.size = Rounded(page.kestraSymSize * 20.0);
  } else if (const auto* vario = dynamic_cast<const CVarioSym*>(&item)) {
    // A factor below 1 shows as 0, while 1.0 shows as 10.
    look.size = vario->GetFactor() < 1.0 ? 0 : Rounded(vario->GetFactor() * 10.0);
    look.typeRow = NearestRow(kVarioTypeRows, vario->GetType());
  } else {
    look.sized = false;  // the slider keeps its position
  }
  look.visible = item.visible ? 1 : 0;
  look.outline = item.outline ? 1 : 0;
  look.clickable = item.clickable ? 1 : 0;
  look.fillRow = NearestRow(kFillRows, item.alpha);
  // Cast again because the vario above exists only inside its branch; other symbols read as having
  // no legend.
  const auto* vario = dynamic_cast<const CVarioSym*>(&item);
  look.legend = vario && vario->GetLegend() ? 1 : 0;
}

void StoreSymbolLook(CMapPage& page, CMapSym& item, int row, const std::vector<std::wstring>& types,
                     const SSymbolLook& look, bool resetPosition) {
  const SSymbolRow& r = kSymbolRowTable[row];
  const double scale = look.size / 10.0;
  if (auto* shape = dynamic_cast<CShapeSym*>(&item); shape && r.typeList >= 0) {
    // With no valid row the item keeps the outline it has, and only its factor changes.
    if (look.typeRow >= 0 && look.typeRow < static_cast<int32_t>(types.size())) {
      const std::wstring& name = types[static_cast<size_t>(look.typeRow)];
      if (CSymDef* def = TakeDef(r.typeList, name)) {
        shape->SetDef(def);
        def->Release();
        // Written only once the definition has been found, so the page's key and the item's
        // outline change together.
        if (std::wstring* key = SymbolKey(page, r.typeList)) *key = name;
      }
    }
    shape->SetFactor(scale);
  } else if (auto* stf = dynamic_cast<CStfSym*>(&item)) {
    stf->SetFactor(scale);
  } else if (item.id == kRadarId) {
    page.kestraSymSize = look.size / 20.0;
  } else if (auto* vario = dynamic_cast<CVarioSym*>(&item)) {
    vario->SetFactor(scale);
    vario->SetLegend(look.legend != 0);
    // Without a chosen row the vario's present type is written back.
    vario->SetType(look.typeRow >= 0 ? Rounded(GetTableValueAt(kVarioTypeRows, look.typeRow)) : vario->GetType());
  }
  if (resetPosition) {
    // The anchor is cleared along with the rectangle, so that neither keeps the old place.
    item.rect = {0, 0, 0, 0};
    item.anchorX = item.anchorY = -1;
  }
  // Compared as yes or no, so that SetVisible runs only on a real change.
  if ((item.visible != 0) != (look.visible != 0)) item.SetVisible(look.visible != 0);
  item.outline = look.outline ? 1 : 0;
  // A negative row leaves the fill alone. The table's values must fit 0 to 255 for the cast.
  if (look.fillRow >= 0) item.alpha = static_cast<uint8_t>(Rounded(GetTableValueAt(kFillRows, look.fillRow)));
  item.clickable = look.clickable ? 1 : 0;
}
