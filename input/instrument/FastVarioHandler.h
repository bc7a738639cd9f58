#pragma once
// The vario sentences that carry the fast vario ("$PLXVF", "$PSKP1"): taken
// before the dispatcher, handed to the listeners at once, never the cycle end.
class CInputSource;
class CNmeaSentence;

// True when the sentence was one of them (and is then not dispatched).
bool HandleFastVarioSentence(CInputSource& source, const CNmeaSentence& sentence);
