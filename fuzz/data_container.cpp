// A data-layer container on arbitrary file contents: open with its meta
// data, then fetch, decode and draw the wind tiles of a view.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "fuzz/scratch_folder.h"
#include "platform/os/fs/device_root.h"
#include "render/canvas/Canvas.h"
#include "render/datalayer/DataContainer.h"
#include "render/datalayer/DataLayerRenderer.h"
#include "render/projection/Projection.h"

// Stores the input as a container file in a scratch folder, opens it and draws the first layer's
// default entry at two view spans. The folder is created and made the device root once per
// process, but the file is overwritten on every run. Input that yields no format or no layers
// stops before any drawing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path root = [] {
    auto dir = mvfuzz::ScratchFolder("mv_fuzz_data_container");
    std::filesystem::create_directories(dir);
    plat::SetDeviceRoot(dir.string());
    return dir;
  }();
  // The temporary stream closes at the end of this statement, so the bytes are on disk before Open
  // reads them.
  std::ofstream(root / "layer.tdb", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  CDataContainer container;
  int status = 0;
  container.Open(L"\\layer.tdb", &status);
  const CDataMeta& meta = container.GetMeta();
  if (meta.format == 0 || meta.layers.empty()) return 0;
  const CDataLayer& layer = meta.layers[0];
  const CDataLayerEntry* entry = layer.GetDefaultEntry();
  CDataLayerRenderer renderer;
  CCanvas canvas(96, 96);
  for (double span : {400000.0, 60000.0}) {
    CMapProjection view;
    view.SetView(48, 48, 0.1, 0.8, span, 96);
    if (!renderer.Prepare(container, layer, entry, 5, 0.1, 0.8, view)) continue;
    bool more = true;
    // The cap of 64 steps ends the run even if the renderer keeps asking for more.
    for (int step = 0; more && step < 64; ++step) renderer.DrawWindStep(canvas, &more);
  }
  return 0;
}
