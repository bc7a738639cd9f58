// A recorder's waypoint memory and flight declaration as they come off the
// line: any bytes, cut or padded with zeros to the image sizes. Whatever is
// read back is written to an image again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "drivers/framework/data/DrvData.h"
#include "drivers/norvik/memory/NvkDeclarationImage.h"
#include "drivers/norvik/memory/NvkWaypointImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> memory(nvk::kWaypointImageSize, 0);
  std::copy_n(data, std::min(size, memory.size()), memory.begin());
  CDrvWaypointSet set;
  nvk::ImageToWaypoints(memory.data(), set);
  std::vector<uint8_t> again;
  nvk::WaypointsToImage(set, again);

  nvk::CNvkDeclarationImage image;
  uint8_t* parts[] = {image.info, image.task, image.classText};
  const size_t sizes[] = {sizeof image.info, sizeof image.task, sizeof image.classText};
  size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    const size_t n = at < size ? std::min(sizes[i], size - at) : 0;
    if (n) std::memcpy(parts[i], data + at, n);
    at += sizes[i];
  }
  CDrvDeclaration declaration;
  nvk::ImageToDeclaration(image, declaration);
  nvk::CNvkDeclarationImage written;
  nvk::DeclarationToImage(declaration, written);
  return 0;
}
