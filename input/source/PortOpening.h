#pragma once
// Told (from the Reader thread) when the port's first opening begins (true)
// and when it and the initialisation texts are done (false), so that a hang
// in between is known at the next start. Null: nobody is told.
using PortOpeningHook = void (*)(bool opening);
void SetPortOpeningHook(PortOpeningHook hook);
void TellPortOpening(bool opening);
