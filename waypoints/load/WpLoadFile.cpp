// Loading one waypoint file of any known format into the container.
#include <memory>
#include <vector>

#include "core/io/FileSystem.h"
#include "core/io/StrmUtil.h"
#include "core/text/LooksBinary.h"
#include "core/thread/LogFile.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/cupx/Cupx.h"
#include "waypoints/formats/TextFormats.h"
#include "waypoints/load/WpFormat.h"
#include "waypoints/load/WpReaders.h"

namespace {

bool ReadByFormat(CWpContainerBase& container, int32_t format, std::unique_ptr<CStrmFile>& stream,
                  const std::wstring& path, int32_t& count, int32_t fileIndex) {
  if (format == kWpFormatCupx) {
    stream.reset();  // the archive is opened by its path
    return ReadCupx(container, path, count, fileIndex);
  }
  if (format == kWpFormatWinPilot) {
    std::unique_ptr<CStrmFile> tasks = OpenFileStream(WinPilotTaskPath(path));
    return stream && ReadWinPilot(container, stream.get(), count, fileIndex, tasks.get());
  }
  const WpStreamReader reader = GetWpStreamReader(format);
  return reader && stream && reader(container, stream.get(), count, fileIndex);
}

// The head of a text format's file: binary data there is no file of that
// format (it would load as no points, with no word why).
bool HoldsBinaryData(CStrm* stream) {
  if (!stream) return false;
  std::vector<uint8_t> head(65536);
  uint32_t read = 0;
  stream->Read(head.data(), static_cast<uint32_t>(head.size()), &read);
  stream->Seek(0, STRM_BEGIN, nullptr);
  return LooksLikeBinary(head.data(), read);
}

}  // namespace

bool CWpContainerBase::LoadFile(const std::wstring& path, int32_t& count, bool append) {
  count = -1;
  if (!append) RemoveAll();
  if (!FileExists(path)) return false;
  if (FindLoadedFile(path) >= 0) return true;
  // A load does not make the container "modified"; edits made before an
  // appended load still wait to be saved.
  const bool waypointsModified = append && IsModified();
  const bool routesModified = append && m_routes && m_routes->IsModified();
  const int32_t fileIndex = AddLoadedFile(path);
  count = -2;
  std::unique_ptr<CStrmFile> stream = OpenFileStream(path);
  const int32_t format = DetectWaypointFormat(stream.get(), path);
  const bool binary = IsTextWaypointFormat(format) && HoldsBinaryData(stream.get());
  if (binary) {
    LogWrite(L"Waypoints: " + path + L" holds binary data, not the text its name says: not read");
    count = kWpLoadNotText;
  }
  const bool read = !binary && ReadByFormat(*this, format, stream, path, count, fileIndex);
  stream.reset();
  SetModified(waypointsModified);
  if (m_routes) m_routes->SetModified(routesModified);
  return read;
}
