#pragma once
// The "Engine running?" question of the flight statistics and the pilot's
// engine switch (command 30345) that answers it. Both hold the notification
// queue's lock, so once the switch is off the question is neither left shown
// nor posted anew: a second press at it would turn the engine on again.

inline constexpr int kEngineQuestionKind = 24;

// Asks, unless the switch went off meanwhile.
void PostEngineQuestion();
// The pilot's switch: returns the new state; off takes the question away.
bool ToggleEngineSwitch();
