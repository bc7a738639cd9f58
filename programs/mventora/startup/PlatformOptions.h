#pragma once
// The shell layer's options of the global settings file ("GLOBAL.XML",
// section "CeMfc"), read once at start-up: the command bar's width and the
// menu dialog's icon options.
void ApplyPlatformOptions();
