#pragma once
// The wizard's units: the names of the units object kept in the settings
// file's "Units" section, and the object the pages and the declaration use.
class CSettingsStore;
class CUnitConverter;

// Each name read with the object's current one as default; a distance unit
// written as miles ("ml") is read as "mi". The factors follow the names.
void LoadWizardUnits(CSettingsStore& store, CUnitConverter& units);
void SaveWizardUnits(CSettingsStore& store, const CUnitConverter& units);
// The program's units object, or the defaults where the program has none (tests).
CUnitConverter& WizardUnits();
