#pragma once
// The handlers of the variometer, flight computer and pressure sentences, and
// of the traffic device's sentences, registered with the dispatcher; and the
// fast-vario handler registered with the line processing.
class CNmeaSentence;
class CStampedValues;

// Start-up, before the Reader thread runs.
void RegisterInstrumentHandlers();
void UnregisterInstrumentHandlers();

void HandleInstrumentSentence(CStampedValues& values, const CNmeaSentence& sentence);
void HandleTrafficSentence(CStampedValues& values, const CNmeaSentence& sentence);
