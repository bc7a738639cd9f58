#pragma once
// The driver libraries beside the program: listed on their own thread while
// the program starts, said with what they offer, released at the end.

// A run no pilot or script can reach a device dialog in (headless without a
// script: a batch replay) holds the scan until something asks for the list.
void StartDriverLibraries(bool reachable);
// Says the libraries found (waiting up to a few seconds for the scan), then
// stops the scan and frees what is loaded.
void FinishDriverLibraries();
