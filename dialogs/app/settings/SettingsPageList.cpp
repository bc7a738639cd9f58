/*
 * Ties each settings page number to a function that constructs the page. The page classes take
 * different constructor arguments, so small makers with one common signature pick what their class
 * needs from the context, and the sheet can build a page without knowing its type. Lookups go by
 * number, while the order of the table is the order callers see. Template registration is
 * separate: adding a table row does not register a page's templates.
 */
#include "dialogs/app/settings/SettingsPageList.h"

#include "dialogs/app/about/ProductName.h"
#include "dialogs/app/settings/GotoPosition.h"
#include "settings/airspace/PageAirspace.h"
#include "settings/buddies/PageBuddies.h"
#include "settings/contest/PageOpt.h"
#include "settings/commands/PageCommands.h"
#include "settings/files/PageFiles.h"
#include "settings/hardware/PageHardware.h"
#include "settings/flight/PageFlight.h"
#include "settings/fonts/PageFonts.h"
#include "settings/input/PageInput.h"
#include "settings/log/PageLog.h"
#include "settings/navboxes/PageNavboxes.h"
#include "settings/lx/PageLX1600.h"
#include "settings/map/PageMap.h"
#include "settings/menu/PageMenu.h"
#include "settings/misc/PageMisc.h"
#include "settings/polar/PagePolar.h"
#include "settings/polar/PolarTemplates.h"
#include "settings/radar/PageRadar.h"
#include "settings/symbols/PageSymbols.h"
#include "settings/task/PageTask.h"
#include "settings/thermal/PageThermal.h"
#include "settings/units/PageUnits.h"
#include "settings/vario/PageVario.h"
#include "settings/waypoints/PageWaypoints.h"
#include "settings/warnings/PageWarnings.h"
#include "settings/ui/PageUI.h"

namespace {

// Serves the pages that need the settings alone. An instantiation such as Make<CPageMap> is a
// plain function pointer and fits the table directly.
template <class Page>
std::unique_ptr<CVtxPropPage> Make(const SSettingsPageContext& c) {
  return std::make_unique<Page>(c.settings);
}

std::unique_ptr<CVtxPropPage> MakeHardware(const SSettingsPageContext& c) {
  return std::make_unique<CPageHardware>(c.settings, c.devices);
}

// The device manager is handed on as the context holds it, so the page can receive null here.
std::unique_ptr<CVtxPropPage> MakeLxVario(const SSettingsPageContext& c) {
  return std::make_unique<CPageLX1600>(c.settings, c.units, c.devices);
}

std::unique_ptr<CVtxPropPage> MakeLxAudio(const SSettingsPageContext& c) {
  return std::make_unique<CPageLX1600Audio>(c.settings, c.devices);
}

// The position chooser goes in as a function, together with the running source kind, which is -1
// when the opener gave none.
std::unique_ptr<CVtxPropPage> MakeInput(const SSettingsPageContext& c) {
  return std::make_unique<CPageInput>(c.settings, c.units, PickPositionFromGoto, c.runningSource);
}

std::unique_ptr<CVtxPropPage> MakeUI(const SSettingsPageContext& c) {
  return std::make_unique<CPageUI>(c.settings, GetProductName());
}

template <class Page>
std::unique_ptr<CVtxPropPage> MakeWithUnits(const SSettingsPageContext& c) {
  return std::make_unique<Page>(c.settings, c.units);
}

std::unique_ptr<CVtxPropPage> MakeUnits(const SSettingsPageContext& c) {
  // Used when the context has no chosenUnits. Being static, it lives until the program ends and is
  // shared by each Units page made that way. Both branches of the conditional below are existing
  // objects, so the page is given the real converter and not a temporary copy.
  static CUnitConverter kept;
  return std::make_unique<CPageUnits>(c.settings, c.units, c.chosenUnits ? *c.chosenUnits : kept);
}

// Row order, not the number, sets the order of the pages: 17 comes first and 0 is twelfth. Numbers
// must be unique, because a lookup stops at the first match.
const SSettingsPageEntry kPages[] = {
    {17, 29016, L"IGC Logging", MakeWithUnits<CPageLog>, nullptr},
    {6, 29007, L"Nav boxes", Make<CPageNavboxes>, nullptr},
    {7, 29008, L"Symbols", Make<CPageSymbols>, nullptr},
    {8, 29009, L"Warnings", MakeWithUnits<CPageWarnings>, nullptr},
    {13, 29013, L"Input", MakeInput, nullptr},
    {9, 29033, L"Thermal Assistant", MakeWithUnits<CPageThermal>, nullptr},
    {10, 29010, L"Polar", MakeWithUnits<CPagePolar>, nullptr},
    {11, 29011, L"Units", MakeUnits, nullptr},
    {18, 29041, L"User interface", MakeUI, nullptr},
    {16, 29015, L"Files", Make<CPageFiles>, nullptr},
    {12, 29012, L"Fonts", Make<CPageFonts>, nullptr},
    {0, 29002, L"Map", Make<CPageMap>, nullptr},
    {1, 29003, L"Airspace", MakeWithUnits<CPageAirspace>, nullptr},
    {2, 29004, L"Waypoints", Make<CPageWaypoints>, nullptr},
    {5, 29006, L"Task", MakeWithUnits<CPageTask>, nullptr},
    {3, 29032, L"Track && Target", Make<CPageFlight>, nullptr},
    {4, 29005, L"OLC && FAI area", Make<CPageOpt>, nullptr},
    {15, 29034, L"Menu", Make<CPageMenu>, nullptr},
    {14, 29014, L"Commands", Make<CPageCommands>, nullptr},
    {19, 29052, L"Buddies", Make<CPageBuddies>, nullptr},
    {20, 29036, L"Radar", MakeWithUnits<CPageKestra>, nullptr},
    {25, 29046, L"Vario", MakeWithUnits<CPageVario>, nullptr},
    {22, 29018, L"Hardware", MakeHardware, nullptr},
    {21, 29017, L"Misc", Make<CPageMisc>, nullptr},
    {23, 29019, L"LX160x", MakeLxVario, nullptr},
    {24, 29020, L"LX160x(2)", MakeLxAudio, nullptr},
};

}  // namespace

// The span refers to a static array, so it and pointers to its entries stay valid for the whole
// run.
std::span<const SSettingsPageEntry> SettingsPageList() { return kPages; }

// Searches row by row because the table is not sorted by number. For example, 0 is found in the
// twelfth row, while -1 and 26 match no row and give null.
const SSettingsPageEntry* FindSettingsPage(int32_t number) {
  for (const SSettingsPageEntry& entry : kPages)
    if (entry.number == number) return &entry;
  return nullptr;
}

// Registers without asking whether a page is offered at the moment, since that depends on the
// settings and the instrument and can differ each time the sheet opens.
void RegisterSettingsPageTemplates() {
  RegisterPolarTemplates();
  RegisterFilesTemplates();
  RegisterLogTemplates();
  RegisterAirspaceTemplates();
  RegisterInputTemplates();
  RegisterFlightTemplates();
  RegisterHardwareTemplates();
  RegisterFontsTemplates();
  RegisterCommandsTemplates();
  RegisterBuddiesTemplates();
  RegisterRadarTemplates();
  RegisterLx1600Templates();
  RegisterUnitsTemplates();
  RegisterVarioTemplates();
  RegisterWarningsTemplates();
  RegisterThermalTemplates();
  RegisterWaypointsTemplates();
  RegisterOptTemplates();
  RegisterTaskTemplates();
  RegisterNavboxesTemplates();
  RegisterSymbolsTemplates();
  RegisterMapTemplates();
  RegisterUITemplates();
  RegisterMenuPageTemplates();
  RegisterMiscTemplates();
}
