#pragma once
// The default observation zones of the wizard's settings: start, turn point,
// finish and the speed section's start and finish, kept as zone text under
// "General". A task point set to its default zone takes the zone of its type.
class CSettingsStore;
class COzTrack;

enum EWizardZone : int { kWizOzStart, kWizOzPoint, kWizOzFinish, kWizOzSpeedStart, kWizOzSpeedFinish, kWizardZoneCount };

// The program's zones (the defaults until loaded).
COzTrack& WizardZone(EWizardZone which);
// A text that does not read leaves the zone as the reader leaves it; the
// speed section's zones keep their speed styles.
void LoadWizardZones(CSettingsStore& store);
void SaveWizardZones(CSettingsStore& store);
// The default zone of a task point's type for the task model.
bool WizardDefaultZone(int pointType, COzTrack& out);
