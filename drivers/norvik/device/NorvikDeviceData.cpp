// Waypoints, routes and the declaration: the recorder's images converted to
// and from the sets the framework turns into texts.
#include <vector>

#include "drivers/framework/data/DrvData.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/norvik/device/NorvikDevice.h"
#include "drivers/norvik/link/CommLink.h"
#include "drivers/norvik/memory/NvkDeclarationImage.h"
#include "drivers/norvik/memory/NvkWaypointImage.h"

// The image is read whole before any conversion, so a failed read leaves the set as the caller
// passed it. ImageToWaypoints gets a bare pointer with no length and so depends on a successful
// read having filled the image.
int CNorvikDevice::ReadWaypoints(CDrvWaypointSet& set) {
  std::vector<uint8_t> image;
  const int rc = GetLink().ReadWaypointMemory(image);
  if (rc != 0) {
    DrvLog("Error reading WP from device: %d", rc);
    return rc;
  }
  nvk::ImageToWaypoints(image.data(), set);
  DrvLog("WP copy done, returning...");
  return 0;
}

// The set becomes an image first; when that fails, nothing is sent to the recorder, and the error
// line below reports the conversion's code just as it would the link's.
int CNorvikDevice::WriteWaypoints(const CDrvWaypointSet& set) {
  std::vector<uint8_t> image;
  int rc = nvk::WaypointsToImage(set, image);
  if (rc == 0) rc = GetLink().WriteWaypointMemory(image);
  if (rc == 0) DrvLog("WP write done, returning...");
  else DrvLog("Error writing WP to device: %d", rc);
  return rc;
}

// As with waypoints, the declaration is filled only after the link has delivered its image.
int CNorvikDevice::ReadDecl(CDrvDeclaration& declaration) {
  nvk::CNvkDeclarationImage image;
  const int rc = GetLink().ReadDeclaration(image);
  if (rc != 0) {
    DrvLog("Error reading declaration from device: %d", rc);
    return rc;
  }
  nvk::ImageToDeclaration(image, declaration);
  DrvLog("DECL copy done, returning...");
  return 0;
}

// A conversion error skips the transfer and is returned unchanged.
int CNorvikDevice::WriteDecl(const CDrvDeclaration& declaration) {
  nvk::CNvkDeclarationImage image;
  int rc = nvk::DeclarationToImage(declaration, image);
  if (rc == 0) rc = GetLink().WriteDeclaration(image);
  if (rc == 0) DrvLog("DECL write done, returning...");
  else DrvLog("Error writing declaration to device: %d", rc);
  return rc;
}
