#pragma once
// Cuts the segment (x0,y0)-(x1,y1) to the box [left,right] x [top,bottom]
// (Liang-Barsky); false when nothing of it lies inside.
bool ClipSegmentToBox(double& x0, double& y0, double& x1, double& y1, double left, double top, double right,
                      double bottom);
