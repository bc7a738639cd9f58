// The task drawn on a real canvas through the map projection: the course line
// through the area target flown, the points not yet advanced past at their
// own positions; written out as a PNG for a look.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/geo/Geodesy.h"
#include "render/canvas/Canvas.h"
#include "render/labels/LabelGrid.h"
#include "render/projection/Projection.h"
#include "render/zones/OzCanvasPainter.h"
#include "tests/render/support/canvas_pixels.h"
#include "tests/support/test_paths.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/tasks/ActiveTask.h"
#include "waypoints/tasks/nav/TaskDraw.h"

using mvtest::kWhite;
using mvtest::PixelAt;

namespace {

// A COLORREF keeps red in its lowest byte and blue in its third, so 0x0000FF is red and 0xFF0000
// is blue.
constexpr plat::COLORREF kTaskDrawTestRed = 0x0000FF;
constexpr plat::COLORREF kTaskDrawTestBlue = 0xFF0000;
// The view's centre in radians; the test's points are laid out around it.
constexpr double kLon = 0.1, kLat = 0.8;

// The picture is only for looking at, so a file that cannot be opened or written ends the function
// quietly and fails no test.
void TaskDrawTestWritePng(const CCanvas& canvas, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // An error inside libpng jumps back here with a non-zero result, and the file is closed without
  // finishing the picture.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return;
  }
  png_init_io(png, f);
  const int w = canvas.GetSurface()->w, h = canvas.GetSurface()->h;
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(size_t(w) * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const plat::COLORREF c = PixelAt(canvas, x, y);
      // The colour's lowest byte is red, which is also the first byte PNG expects.
      row[size_t(x) * 3] = c & 0xFF;
      row[size_t(x) * 3 + 1] = (c >> 8) & 0xFF;
      row[size_t(x) * 3 + 2] = (c >> 16) & 0xFF;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

// A point d metres from the view's centre along the bearing (degrees).
void Offset(double metres, double bearingDeg, double& lon, double& lat) {
  Destination(lon, lat, kLon, kLat, metres, bearingDeg * geo::kDegToRad);
}

CTaskRunPoint* AddPoint(CActiveTask& task, double metres, double bearingDeg, const wchar_t* name) {
  CTaskRunPoint* p = CTaskRunPoint::Alloc();
  p->name = name;
  Offset(metres, bearingDeg, p->longitude, p->latitude);
  p->zone.defaultZone = 0;
  p->zone.style = 1;
  p->zone.r1 = 500;
  p->zone.a1 = 3.141592653589793;
  task.AddPoint(p);
  // Gives up the reference that came from Alloc. The task holds the point from here on, so the
  // pointer returned is good only while the task keeps it.
  p->Release();
  return p;
}

struct TaskOnMap : ::testing::Test {
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so nothing is drawn on a canvas
    // that was not created.
    ASSERT_TRUE(canvas.Create(200, 200));
    canvas.FillRect(plat::RECT{0, 0, 200, 200}, kWhite);
    // At this scale the start falls at pixel 100, 100, the area's own point near 160, 100 and the
    // finish near 100, 40, all well inside the canvas.
    projection.SetView(100, 100, kLon, kLat, 20000, 200);  // 100 m a pixel
    labels.Reset(plat::RECT{0, 0, 200, 200});
    style.zones.normal.SetPenColor(kTaskDrawTestRed);
    style.zones.normal.SetPenWidth(1);
    style.zones.normal.SetFillAlpha(0);
    // Both zone styles are red and the course is blue, so a blue pixel in the tests below can be
    // put down to the course.
    style.zones.alternate = style.zones.normal;
    style.zones.currentFill = kTaskDrawTestRed;
    style.course.SetPenColor(kTaskDrawTestBlue);
    style.course.SetPenWidth(1);
    style.clip = plat::RECT{0, 0, 200, 200};
    // Start in the middle, an area 6 km east, the finish 6 km north.
    AddPoint(task, 0, 0, L"S");
    area = AddPoint(task, 6000, 90, L"AREA");
    area->zone.assignedArea = 1;
    area->zone.r1 = 3000;
    AddPoint(task, 6000, 0, L"F");
    task.UpdateStatistics();
    // Counting from 0, point 2 is the finish, so the start and the area are already behind.
    task.currentPoint = 2;
  }
  // The canvas pixel of a place given by distance and bearing from the centre, found through the
  // same projection that the painter uses.
  plat::POINT At(double metres, double bearingDeg) const {
    double lon = 0, lat = 0;
    Offset(metres, bearingDeg, lon, lat);
    int32_t x = 0, y = 0;
    projection.WorldToScreen(lon, lat, &x, &y);
    return {x, y};
  }

  CCanvas canvas;
  CMapProjection projection;
  CLabelGrid labels;
  CActiveTask task;
  CTaskRunPoint* area = nullptr;
  STaskDrawStyle style;
  CPointArray points;
};

TEST_F(TaskOnMap, TheCourseBendsThroughTheAreaTargetFlown) {
  // The chosen target: 2 km south of the area's centre.
  double lon = 0, lat = 0;
  Destination(lon, lat, area->longitude, area->latitude, 2000, 3.141592653589793);
  // Elements 5 and 6 hold the longitude and latitude of the target, which the course follows once
  // the area has been passed.
  area->achieved[5] = lon;
  area->achieved[6] = lat;
  COzCanvasPainter painter(canvas, projection, &labels);
  // Drawn with point 2 as the current one, so the area at index 1 counts as passed and its target
  // replaces its own position.
  task.DrawTask(painter, style, 2, points, -1);
  TaskDrawTestWritePng(canvas, mvtest::MakeTempDir("task-draw") + "/task.png");

  const plat::POINT target = painter.Project(lon, lat);
  const plat::POINT start = At(0, 0);
  // The target lies near pixel 160, 120, so the middle of the first leg is near 130, 110.
  const plat::POINT middle{(start.x + target.x) / 2, (start.y + target.y) / 2};
  EXPECT_EQ(PixelAt(canvas, middle.x, middle.y), kTaskDrawTestBlue) << "the course to the target";
  // Near pixel 115, 100, on the direct way to the area's own point. The bent course passes about 5
  // pixels below it, so the spot must have stayed white.
  const plat::POINT straight = At(1500, 90);
  EXPECT_EQ(PixelAt(canvas, straight.x, straight.y), kWhite) << "not to the area's own point";
  // The arrowhead at the finish: its barbs lie below the end of the last segment.
  const plat::POINT finish = At(6000, 0);
  int blueBelow = 0;
  // Searches nine columns by four rows just under the finish, adding one for each blue pixel.
  for (int y = finish.y + 1; y <= finish.y + 4; ++y)
    for (int x = finish.x - 4; x <= finish.x + 4; ++x) blueBelow += PixelAt(canvas, x, y) == kTaskDrawTestBlue;
  EXPECT_GT(blueBelow, 0);
}

TEST_F(TaskOnMap, PointsNotAdvancedPastAreDrawnAtTheirOwnPositions) {
  double lon = 0, lat = 0;
  Destination(lon, lat, area->longitude, area->latitude, 2000, 3.141592653589793);
  area->achieved[5] = lon;
  area->achieved[6] = lat;
  COzCanvasPainter painter(canvas, projection, &labels);
  // The same target is set, but point 1 is now the current one. The area is not yet passed, so the
  // course runs straight east to its own point and covers the pixel that stayed white in the test
  // above.
  task.DrawTask(painter, style, 1, points, -1);
  const plat::POINT straight = At(1500, 90);
  EXPECT_EQ(PixelAt(canvas, straight.x, straight.y), kTaskDrawTestBlue);
}

}  // namespace
