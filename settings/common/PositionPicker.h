#pragma once
// A chooser of a point on the map for a page's position field (the go-to
// list, a later dialog than the pages): true with the chosen point's
// latitude and longitude in radians, false when the pilot cancelled.
class CWnd;

using PositionPicker = bool (*)(CWnd* parent, double& latitude, double& longitude);
