#pragma once
// The "Map" thread: renders the map background (terrain, map elements, place
// names, airspaces) off-screen, north-up, into square buffers larger than the
// view, at five view spans ("layers": 0 the view's own span, 1-4 from a small
// table). Painters never wait for it: each paint posts the view (Request, or
// GetBackground which requests too) and copies the ready buffer nearest in
// scale, rotated and scaled, into its own picture.
//
// Threads: the UI thread calls everything public; the thread itself only Step.
// Sharing rule: the request, dirty words, render state and span table live
// under the request lock; the five ready buffers under the buffer lock; the
// work buffer belongs to the thread alone; the pending change bits are atomic.
// No call holds both locks.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/geo/GeoShapes.h"
#include "core/objects/SyncObj.h"
#include "core/thread/WorkerThread.h"
#include "platform/os/thread/sync.h"
#include "platform/os/types.h"
#include "render/mapthread/MapLayerBuffer.h"
#include "render/projection/Projection.h"

class CCanvas;
class CDibImage;
class CMapPage;
class CMapTerrainPainter;
class CTerrain;

// What a view hands the thread with each paint.
struct MapViewRequest {
  const CProjection* projection = nullptr;  // the view's own (may be rotated)
  plat::RECT viewport{};                    // pixels
  GeoRect area{};                           // what the view shows
  double fixTime = -16384.0;  // UTC days
  double fixLon = -16384.0;   // radians; the sun's place for automatic shading
  double fixLat = -16384.0;
  double altitude = -16384.0;
  const CMapPage* page = nullptr;  // null: no request
  bool keepRequest = false;        // only nudge the thread, keep the stored request
};

// Settings the thread reads, taken on the UI thread by Request and Invalidate.
struct MapThreadSettings {
  double distanceFactor = 0.001;  // display distance units per metre
  bool useThermalAssistant = false;
  double thermalAssistantZoom = 0.0;  // metres
};

class CMapThread : public CWorkerThread {
 public:
  static constexpr int kLayers = 5;
  // Change bits of a settings apply that make the background stale.
  static constexpr uint32_t kBackgroundChangeMask = 0x4008220;

  // terrain: the map drawn (the program's own when null).
  explicit CMapThread(uint32_t parameter = 0, int priority = 4, CTerrain* terrain = nullptr);
  ~CMapThread() override;

  // False (nothing stored) when the projection is not valid.
  bool Request(const MapViewRequest& request);
  // Requests, then copies the nearest ready buffer into target (pixels outside
  // it white). Returns the layer drawn, -1 when none is ready or none touches
  // area. area becomes its intersection with the buffer's area.
  int GetBackground(CDibImage& target, CProjection& view, const plat::RECT& targetRect, const MapViewRequest& request,
                    GeoRect& area, bool allowCoarser);
  // Reads a ready buffer (labels, waypoints, picture) under the buffer lock.
  void WithLayer(int layer, const std::function<void(const CMapLayerBuffer&)>& reader);
  // ORs the background bits of a settings-apply mask into the pending changes;
  // they reach the layers with the next request.
  void Invalidate(uint32_t applyMask);
  // 0 unless layer 0 renders; then the change bits being applied | 0x10.
  uint32_t GetRenderState();
  // A canvas on the first ready buffer with a surface, buffer lock held; null
  // (lock released) when none.
  CCanvas* LockLayerCanvas();
  void UnlockLayerCanvas(CCanvas* canvas);
  int FindNearestLayer(const CProjection& projection);
  int GetCompletedRenders();
  // Every change and view asked for is drawn: the last step found nothing to do.
  bool IsSettled();
  // Changes asked for that wait for the view's next request to be handed on.
  bool HasWaitingChanges() const { return m_pendingChanges.load() != 0; }

  // Settings read by the thread; the program sets them from its settings and
  // units, Request and Invalidate pass them on.
  void SetSettings(const MapThreadSettings& settings);

  // Idle (nothing to render, or paused) the thread waits for a request, a
  // change, a resume or the stop, and looks at the data layers once a second.
  void Step() override;
  bool CanBoost() override;
  bool AfterStep(int reserved) override;
  void SetRun(bool run) override;
  void Resume() override;

 protected:
  // Called on the thread between tile steps of a render (after the abort test).
  virtual void OnRenderProgress(int layer);

 private:
  struct RequestState;
  bool NeedsRender(int& layer, bool dataCheck);
  static bool SameView(const RequestState& q, const MapViewRequest& r);
  uint32_t TakeChanges();
  // The area a layer's buffer must cover for the request (under m_requestLock).
  GeoRect NeedArea(int layer) const;
  bool IsAreaStale(int layer, bool dataCheck);
  bool ShouldAbort(uint32_t startTick, int layer);
  void WaitIdle();
  enum class RenderResult { kNotStarted, kAborted, kDone };
  RenderResult RenderLayer(int layer);
  // dataView, minutes: what the data layers are chosen for.
  bool SetUpWork(int layer, int* side, GeoRect* dataView, int64_t* minutes);
  void FinishRender(int layer, uint32_t startTick);
  const CMapPage* CopyPage(const CMapPage& source);
  double LayerSpan(int layer) const;
  void UpdateTableEntry1();
  int ChooseNearest(double metresPerPixel) const;
  int ChooseFillIn(double metresPerPixel, const GeoRect& area) const;
  bool DrawLayerScaled(CDibImage& target, CProjection& view, const plat::RECT& rect, int layer, bool fill);

  CCritSec m_bufferLock;
  CCritSec m_requestLock;
  std::unique_ptr<RequestState> m_request;  // under m_requestLock
  double m_spanTable[kLayers] = {0.0, 1.0, 35.0, 100.0, 500.0};
  uint32_t m_dirty[kLayers] = {};
  uint32_t m_renderState = 0;
  bool m_settled = false;  // the last step found nothing to draw; under m_requestLock
  MapThreadSettings m_settings;
  std::atomic<uint32_t> m_pendingChanges{0};

  CTerrain& m_map;
  std::unique_ptr<CMapTerrainPainter> m_terrain;  // the thread's alone
  std::unique_ptr<CMapPage> m_page;                // the thread's alone: the copy a render draws
  CMapLayerBuffer m_work;                          // the thread's alone
  CMapLayerBuffer m_ready[kLayers];                // under m_bufferLock
  bool m_abort = false;                            // the thread's alone
  int m_startedSinceDone = 0;                      // the thread's alone
  int m_averageMs = 0;                             // the thread's alone
  std::atomic<int> m_completed{0};
  plat::Event m_wake{false, false};  // set by Request, Invalidate, Resume and the stop
};
