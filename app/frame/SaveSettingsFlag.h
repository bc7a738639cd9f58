#pragma once
// Whether the exit saves the profile as it is (on, from the start) or as an
// empty template, so that the next start begins with the default settings.
// The UI thread sets it; the exit reads it.
bool GetSaveSettings();
void SetSaveSettings(bool on);
