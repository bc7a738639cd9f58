#pragma once
// What the last drawn text page (status or statistics) wrote: each text and
// the box it covers in the view, for the pilot's script to read (UI thread).
#include <string>
#include <vector>

#include "platform/os/types.h"

struct SPageText {
  std::wstring text;
  plat::RECT rect;
};

const std::vector<SPageText>& ShownPageTexts();
