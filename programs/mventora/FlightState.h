#pragma once
// The flight computer's state at start: the trace gets its room, and a flight
// the last run left open (it stopped in the air) takes back its trace, wind,
// thermals and statistics from their recovery files.
void StartFlightState(bool flightOpen);
