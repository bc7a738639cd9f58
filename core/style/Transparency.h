#pragma once
// The fill steps of the drawing styles as the settings show them: a
// transparency byte (0 opaque .. 255 invisible) read and written as an
// opacity text from "0%" (transparent) to "100%" (solid).
#include <cstdint>
#include <string>

// The text of the step nearest the transparency.
void TransparencyToText(std::wstring& out, int32_t transparency);
// The transparency of a step's text; 255 for a text that is none.
int32_t TextToTransparency(const std::wstring& text);
