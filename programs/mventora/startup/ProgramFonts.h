#pragma once
// The measured dialog and page fonts of the program (UI thread): every
// dialog whose template has the measured face opens at the measured size, so
// that a dialog made for the handheld's small screen fills a larger one.

// Before the profile is loaded (the start-up questions, the splash): the
// dialog font fitted to the screen, once.
void ChooseFittedDialogFont();
// Once the profile is loaded and the frame is up: "DlgFont"/"DlgFontSize" and
// "PageFont"/"PageFontSize" when both of a pair are set, else the sizes that
// make the about box (dialogs) and the airspace page (pages) fill the screen.
void ChooseProgramFonts();
