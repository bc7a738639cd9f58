#pragma once
// Small steps of start-up that need no object of their own.
class CAppSettingsStore;

// The program's folder and file in the registry for the Today item
// (HKLM "SOFTWARE\Skarvel\mVentora", "ProgramFolder" and "ProgramFile").
void RegisterProgramLocation();
// The pilot's language from the settings store ("Language"/"Name", "en_US" when none).
void SelectLanguage(CAppSettingsStore& store);
// The packages beside the program (the language package, the device
// family's resources) unpacked, and the template changes they bring applied
// to the registered templates.
void InstallResourcePackages();
// A simulator position that was never set (or is out of range) becomes the
// centre of the open map, or 45 N 15 E without one.
void SetDefaultSimulatorPosition();
