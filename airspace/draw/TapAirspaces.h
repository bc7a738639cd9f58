#pragma once
// The map view's airspaces under a tap, from the airspace database.
class CItfEnum;

// Matches TapAirspacesSource (mapscreen/view/AirspaceLayer.h); start-up registers it.
CItfEnum* CreateTapAirspaces(const double tapBox[4], double longitude, double latitude);
