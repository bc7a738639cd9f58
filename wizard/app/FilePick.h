#pragma once
// The file dialog over a wizard page or option page, as its pickers open it.
#include <cstdint>
#include <string>

class CWnd;

struct SWizardFilePick {
  int32_t typeId;           // the file-type title's text id
  const wchar_t* typeName;  // "CUP Files", ...
  const wchar_t* format;    // "%s|*.cup|%s|*.*||"
  const wchar_t* extension;
  bool save;
};

// The pilot's file into path (which is also where the dialog starts); false
// when the dialog was cancelled.
bool PickWizardFile(CWnd* parent, std::wstring& path, const SWizardFilePick& pick);

// The waypoint files the loader reads.
inline constexpr SWizardFilePick kWaypointFilesPick{
    45804, L"Waypoint Files", L"%s|*.cup,*.cupx,*.da4,*.att,*.wpz,*.dat,*.dbt,*.ndb,*.cdb,*.wht,*.grw,*.wpt|%s|*.*||",
    L"cup", false};
