#pragma once
// A data file the profile names that is there (or a folder in its place) but
// does not load (the map, a waypoint or an airspace file) is told on the screen, not only on the
// console: each failure of a load is kept with the file's name and what is
// wrong, and posted once as a notice when the notification queue is there. A
// missing file is said on the console only (a new profile names demonstration
// files that are not shipped).
#include <string>

// title: what did not load ("Map file" ...); what: what is wrong with it. Nothing for a missing file.
void NoteDataLoadFailure(const std::wstring& title, const std::wstring& path, const std::wstring& what);
// The same for a file that loaded with parts left out: the title says it whole.
void NoteDataFileProblem(const std::wstring& title, const std::wstring& path, const std::wstring& what);
// Posts the kept failures as notices and forgets them; without a queue they wait.
void PostDataLoadFailures();
