#pragma once
// What start-up and the run tell the pilot: one line on the standard output,
// also written to the program log.
#include <string>

void Say(const std::wstring& text);
// A detail for the maintainer: in the program log only.
void Note(const std::wstring& text);
// A failure: on the error stream and in the program log.
void SayError(const std::wstring& text);
