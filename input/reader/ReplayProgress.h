#pragma once
// How far the Reader's replay has read its file, in percent (0 while another
// source is served): what the GPS navbox shows. An atomic, written by the
// Reader after each pass, read by the screen.
#include <cstdint>

void SetReplayProgress(int32_t percent);
int32_t GetReplayProgress();
