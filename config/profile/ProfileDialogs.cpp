// "DlgGoto", "DlgRadar", "DlgFile", "Command", "TaskOptions", "Task", "Acro".
#include "config/profile/ProfileHooks.h"
#include "config/profile/ProfileIo.h"
#include "config/profile/ProfileSections.h"
#include "config/settings/Settings.h"
#include "core/settings/ProfileArchive.h"
#include "core/text/DayNumber.h"

namespace {

// Indexed together with s.zones in ExchangeZones, so the order of the keys must follow the zone
// indexes.
constexpr const wchar_t* kZoneKeys[kZoneCount] = {L"OzStart", L"OzPoint", L"OzFinish", L"OzSpeedStart",
                                                  L"OzSpeedFinish"};

// One list of keys serves both directions: io decides whether a field is written out or read in.
void ExchangeDialogState(CProfileIo& io, CDialogStateSettings& d, bool firstLoad) {
  io.Int(L"DlgGoto", L"Sort", d.gotoSort);
  io.Bytes(L"DlgGoto", L"Order", d.gotoOrder);
  io.Bytes(L"DlgGoto", L"Width", d.gotoWidth);
  io.Int(L"DlgGoto", L"PrevNextSort", d.gotoPrevNextSort);
  io.Int(L"DlgRadar", L"Sort", d.radarSort);
  io.Bytes(L"DlgRadar", L"ColOrder", d.radarColOrder);
  io.Bytes(L"DlgRadar", L"ColWidth", d.radarColWidth);
  io.Bytes(L"DlgFile", L"Width", d.fileWidth);
  // A save always writes the key assignments, but a load takes them only the first time, so
  // loading another profile later keeps the assignments in use.
  if (io.Saving() || firstLoad) {
    io.Words(L"Command", L"Assignments", d.assignments);
    io.Words(L"Command", L"KbdMap", d.kbdMap);
  }
  io.Bool(L"Command", L"PropSheetCursors", d.propSheetCursors);
  // A negative key is not written, while a load always looks for one.
  if (!io.Saving() || d.alternateHwKey >= 0) io.Int(L"Command", L"AlternateHWKey", d.alternateHwKey);
}

// Each zone passes through the profile as text made and parsed by the task store.
void ExchangeZones(CProfileIo& io, CSettings& s) {
  IProfileTaskStore* store = GetProfileTaskStore();
  if (!store) return;  // zone texts come with the task module
  for (int i = 0; i < kZoneCount; ++i) {
    // On a load this is the text of the zone as it stands, which io.Text starts from; the index
    // argument is then 0 instead of -1.
    std::wstring text = store->FormatZone(s.zones[i], io.Saving() ? -1 : 0);
    io.Text(L"TaskOptions", kZoneKeys[i], text);
    if (io.Saving()) continue;
    store->ParseZone(s.zones[i], text);
    // The two speed zones have a fixed style, 0 for the start and 2 for the finish. It is set
    // after parsing so that the text cannot change it.
    if (i == kZoneSpeedStart) s.zones[i].speedStyle = 0;
    if (i == kZoneSpeedFinish) s.zones[i].speedStyle = 2;
  }
}

void ExchangeTaskOptions(CProfileIo& io, CSettings& s) {
  CTaskOptionSettings& t = s.taskOptions;
  const std::wstring section = L"TaskOptions";
  // A pending gate time is stamped at the moment of saving. The flag is not cleared here, so each
  // save made while it is set stores a newer time.
  if (io.Saving() && t.gateSetPending) {
    // Saving runs outside the lock, but this field is read by other threads.
    auto lock = s.WriteLock();
    t.gateSet = NowUtc();
  }
  io.Double(section, L"FaiDist", t.faiDist);
  io.Double(section, L"Fac28", t.fac28);
  io.Double(section, L"Fac25", t.fac25);
  io.Double(section, L"Fac45", t.fac45);
  io.Int(section, L"FaiAreaIndex1", t.faiAreaIndex1);
  io.Int(section, L"FaiAreaIndex2", t.faiAreaIndex2);
  io.Bool(section, L"OpenMapTaskEdit", t.openMapTaskEdit);
  io.Int(section, L"TaskButtonSecs", t.taskButtonSecs);
  io.Double(section, L"GateSet", t.gateSet);
  ExchangeZones(io, s);
}

// Enabled is exchanged first because it decides whether the rest of the section is looked at.
void ExchangeAcro(CProfileIo& io, CAcroSettings& a) {
  if (io.Saving() && !a.enabled) return;  // no section for a disabled box
  const std::wstring section = L"Acro";
  io.Bool(section, L"Enabled", a.enabled);
  // Reached with a disabled box only on a load; the box's position and limits then keep the values
  // they have in memory.
  if (!a.enabled) return;
  io.Double(section, L"BoxLon", a.boxLon);
  io.Double(section, L"BoxLat", a.boxLat);
  io.Double(section, L"BoxCrs", a.boxCrs);
  io.Double(section, L"BoxDist", a.boxDist);
  io.Double(section, L"BoxLine", a.boxLine);
  io.Double(section, L"HorzBorder", a.horzBorder);
  io.Double(section, L"MinAlt", a.minAlt);
  io.Double(section, L"MaxAlt", a.maxAlt);
  io.Double(section, L"VertBorder", a.vertBorder);
}

}  // namespace

// firstLoad matters only to the key assignments. Without a task store both the zone texts and the
// task are skipped, while the other task options and the Acro box are still exchanged.
void ExchangeDialogsAndTask(CProfileIo& io, CSettings& s, bool firstLoad) {
  ExchangeDialogState(io, s.dialogs, firstLoad);
  ExchangeTaskOptions(io, s);
  // Loading the task is the caller's, outside the settings lock.
  if (IProfileTaskStore* store = GetProfileTaskStore(); store && io.Saving()) store->SaveTask(io.Archive());
  ExchangeAcro(io, s.acro);
}
