#pragma once
// The instrument's firmware-update program, chosen in "Select files" from a
// page ("Update V7...", "Update firmware"): the choice is kept for this run,
// asks for the exit in firmware-update mode (change bit 0x8000000) and closes
// the sheet as OK does, so the other pages' values are stored too.
#include <string>

class CSettings;
class CSettingsPage;

// True when a program was chosen (the sheet is closing).
bool PickFirmwareProgram(CSettingsPage& page, CSettings& settings);
// The program chosen last in this run (a handheld path), empty before.
const std::wstring& ChosenFirmwareProgram();
