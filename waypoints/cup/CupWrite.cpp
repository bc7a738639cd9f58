// Writing the waypoint container as CUP text, UTF-8.
#include <string>

#include "core/io/Strm.h"
#include "core/objects/ItfArray.h"
#include "platform/os/text/codepage.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/cup/CupFormat.h"
#include "waypoints/cup/CupTasks.h"
#include "waypoints/point/WpItem.h"

namespace {

// A short write counts as a failure.
bool WriteBytes(CStrm* stream, std::string_view bytes) {
  uint32_t written = 0;
  return stream->Write(bytes.data(), uint32_t(bytes.size()), &written) == STRM_OK && written == bytes.size();
}

}  // namespace

// A negative wanted takes everything. 0 takes index 0 and also the negative ones, which belong to
// no loaded file; 2 takes index 2 alone.
bool WpFileSelected(int32_t wanted, int32_t fileIndex) {
  if (wanted < 0) return true;
  if (wanted == 0) return fileIndex <= 0;
  return fileIndex == wanted;
}

// Empties the stream, builds the whole text in memory and writes it in one call. A waypoint whose
// lock is not had is left out without failing the save.
bool CWpContainerBase::WriteCup(CStrm* stream, int32_t fileIndex) {
  if (!stream || stream->SetSize(0) != STRM_OK || stream->Seek(0, STRM_BEGIN, nullptr) != STRM_OK) return false;
  std::string out = std::string(kCupHeader) + "\r\n";
  std::wstring lines;
  std::vector<CItfBase*> items;
  CopyReferences(&items);
  for (CItfBase* item : items) {
    auto* wp = static_cast<CWpItem*>(item);
    if (wp->AddRef() && ItfLockReferenced(wp, ITF_LOCK_SHARED, kWpItemTimeout)) {
      if (WpFileSelected(fileIndex, wp->fileIndex)) {
        const std::wstring line = FormatCupLine(*wp, -1, &m_nameFormat);
        if (!line.empty()) lines += line + L"\r\n";
      }
      wp->Unlock(ITF_LOCK_SHARED);
      wp->Release();
    }
    wp->Release();
  }
  // The tasks come last because the reader stops taking waypoints at the section's first line.
  if (m_routes) FormatCupTasks(lines, *this, *m_routes, fileIndex);
  std::string encoded;
  plat::WideToMultiByte(plat::CP_UTF8, lines, encoded);
  out += encoded;
  return WriteBytes(stream, out);
}
