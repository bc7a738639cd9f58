/*
 * Builds the font description afresh on each call from fixed values.
 */
#include "platform/os/system_font.h"

#include <cwchar>

namespace plat {

LOGFONTW SystemFontDescription() {
  LOGFONTW log{};
  log.lfHeight = -12;
  log.lfWeight = FW_NORMAL;
  log.lfCharSet = DEFAULT_CHARSET;
  log.lfQuality = NONANTIALIASED_QUALITY;
  log.lfPitchAndFamily = FF_SWISS;
  // Copying at most LF_FACESIZE - 1 characters into the zeroed record keeps the name terminated.
  std::wcsncpy(log.lfFaceName, L"Tahoma", LF_FACESIZE - 1);
  return log;
}

}  // namespace plat
