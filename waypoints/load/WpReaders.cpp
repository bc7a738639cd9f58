/*
 * Maps a format number to the function that reads it, so the loader can call any single-stream
 * reader through one signature.
 */
#include "waypoints/load/WpReaders.h"

#include "waypoints/binary/WpBinaryRead.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/formats/TextFormats.h"
#include "waypoints/load/WpFormat.h"

namespace {

// Reading CUP is a member of the container, which a plain function pointer cannot hold; this
// wrapper gives it the common signature.
bool ReadCupFile(CWpContainerBase& container, CStrm* stream, int32_t& count, int32_t fileIndex) {
  return container.ReadCupOfFile(stream, count, fileIndex);
}

struct ReaderOfFormat {
  int32_t format;
  WpStreamReader reader;
};

// A new single-stream format needs a row here, or the lookup gives null and the load fails.
constexpr ReaderOfFormat kReaders[] = {
    {kWpFormatCup, ReadCupFile},         {kWpFormatDa4, ReadDa4},
    {kWpFormatAtt12000, ReadAtt12000},   {kWpFormatAtt12300, ReadAtt12300},
    {kWpFormatAtt12400, ReadAtt12400},   {kWpFormatCommaDat, ReadCommaDat},
    {kWpFormatWpz, ReadFixedColumnWpz},  {kWpFormatDbt, ReadDbt},
    {kWpFormatNdb, ReadNdb},             {kWpFormatCdb, ReadCenfisCdb},
    {kWpFormatWht, ReadWht},             {kWpFormatGrw, ReadGrw},
    {kWpFormatWpt, ReadWpt},             {kWpFormatGpx, ReadGpx},
};

}  // namespace

WpStreamReader GetWpStreamReader(int32_t format) {
  for (const ReaderOfFormat& entry : kReaders)
    if (entry.format == format) return entry.reader;
  return nullptr;
}
