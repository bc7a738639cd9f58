#pragma once
// The driver libraries beside the program: listed on their own thread while
// the program starts, said with what they offer, released at the end.

void StartDriverLibraries();
// Says the libraries found (waiting up to a few seconds for the scan), then
// stops the scan and frees what is loaded.
void FinishDriverLibraries();
