#pragma once
// The wizard's dialog and page fonts: the settings' face and size when both
// are set, else the size that makes the declaration page (dialogs) or the UI
// option page (option pages) fill the screen above the soft keys. UI thread,
// before the pages that use them are made.
struct CWizardSettings;

// Before the settings are loaded (null): the dialog font, fitted.
void ChooseWizardDialogFont(const CWizardSettings* settings);
// Once they are: both fonts.
void ChooseWizardFonts(const CWizardSettings& settings);
