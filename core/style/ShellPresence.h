#pragma once
// Whether the handheld's shell library was loaded: settings defaults and the
// navbox table depend on it. The shell compatibility layer (core/screen/)
// loads the library and records the answer here.
bool IsShellLoaded();
void SetShellLoaded(bool loaded);
