/*
 * Fixed data from which AddNavBoxes builds a page's navboxes: it walks the rows from top to
 * bottom, makes one box per row and appends it after the map symbols, so a row's position settles
 * the box's place in the drawing order. Value ids are unique and start at 20, above the symbol
 * ids, which end at 19; FindSym needs that, since it returns the first match across both kinds.
 * Group bits combine, as in 134 = 128 + 4 + 2. Rows are positional, so a field inserted into
 * NavBoxRow must be matched in every row.
 */
#include "config/items/NavBoxTable.h"

namespace {
// Visible() has no case for this value, so its default branch answers false. The box is still
// created and appended, which keeps the positions of later rows the same whether or not a row is
// shown.
constexpr auto kHidden = NavBoxRow::kHidden;
// Visible on both pages, whatever the flavour or the shell. Five rows use it: Dis, To, Agl, VarT
// and Opt.
constexpr auto kShown = NavBoxRow::kShown;
// True for flavour 1 alone. Its five rows come on top of the kShown ones, so with a shell loaded
// page 1 starts with 5 visible boxes and page 2 with 5 + 5 = 10.
constexpr auto kPage2 = NavBoxRow::kPage2;
// Settled by IsShellLoaded() at the moment the box is made, because CreateNavBox receives a plain
// bool. Target and GPS use it: without a shell, page 1 starts with 5 + 2 = 7 visible boxes and
// page 2 with 12.
constexpr auto kNoShell = NavBoxRow::kNoShell;
// UnitText() returns an empty string for it through its default branch, and that still goes to
// SetLine2.
constexpr auto kNone = NavBoxRow::kNone;
constexpr auto kText = NavBoxRow::kText;
constexpr auto kValueText = NavBoxRow::kValueText;
constexpr auto kDistance = NavBoxRow::kDistance;
// The active distance unit's name goes through GetXcDistanceUnit first, and the name it returns is
// shown. DisInv is the one row using it.
constexpr auto kXcDistance = NavBoxRow::kXcDistance;
// Looked up apart from distance, so Alt and dToff can carry different units on the same page.
constexpr auto kAltitude = NavBoxRow::kAltitude;
constexpr auto kSpeed = NavBoxRow::kSpeed;
// A quantity of its own, so climb and ground speed can be labelled in different units. Of its
// three rows, Vario is also the only one in the table with the last column true, which makes
// AddNavBoxes set fastRefresh.
constexpr auto kVertSpeed = NavBoxRow::kVertSpeed;
}  // namespace

// group, short name, value id, long name, text id, visible, unit, text,
// width, alignment, action, lines, fast vario
const NavBoxRow g_navBoxTable[kNavBoxCount] = {
    {1, L"Target", 53, L"Target name (Target)", 45345, kNoShell, kNone, L"", 2, 0, 30343, 0, false},
    {1, L"Dis", 34, L"Distance to target (Dis)", 45104, kShown, kDistance, L"", 1, -1, 0, 0, false},
    {1, L"To", 37, L"Steering course (To)", 45102, kShown, kText, L"true", 1, -1, 0, 0, false},
    {1, L"Brg", 36, L"Bearing to target (Brg)", 45103, kPage2, kText, L"true", 1, -1, 0, 0, false},
    {1, L"MagBrg", 63, L"Magnetic bearing to target (MagBrg)", 45659, kHidden, kText, L"mag", 1, -1, 0, 0, false},
    {1, L"Trk", 29, L"Track over ground (Trk)", 45093, kHidden, kText, L"true", 1, -1, 0, 0, false},
    {1, L"TrkLtr", 104, L"Letters track over ground (TrkLtr)", 46080, kHidden, kText, L"true", 1, -1, 0, 0, false},
    {1, L"HdgLtr", 105, L"Letters heading (HdgLtr)", 46081, kHidden, kText, L"true", 1, -1, 0, 0, false},
    {1, L"MagTrk", 64, L"Magnetic track over ground (MagTrk)", 45658, kHidden, kText, L"mag", 1, -1, 0, 0, false},
    {1, L"Radial", 62, L"Radial (Radial)", 45588, kHidden, kText, L"mag", 1, -1, 0, 0, false},
    {9, L"GS", 27, L"Speed over ground (GS)", 45094, kHidden, kSpeed, L"", 1, -1, 0, 0, false},
    {1, L"Time", 31, L"Local time (Time)", 45214, kHidden, kNone, L"", 1, -1, 0, 0, false},
    {1, L"ETA", 38, L"Arrival time (ETA)", 45105, kHidden, kNone, L"", 1, -1, 0, 0, false},
    {1, L"ETE", 39, L"Estimated time enroute (ETE)", 45106, kHidden, kNone, L"", 1, -1, 0, 0, false},
    {1, L"Near Outl", 74, L"Nearest outlanding (Near Outl)", 45713, kHidden, kNone, L"", 2, 0, 30340, 0, false},
    {1, L"Near Apt", 75, L"Nearest airport (Near Apt)", 45715, kHidden, kNone, L"", 2, 0, 30341, 0, false},
    {1, L"DisInv", 61, L"Inv. distance to target (DisInv)", 45587, kHidden, kXcDistance, L"", 1, -1, 0, 0, false},
    {1, L"Team", 60, L"Team position code (Team)", 45529, kHidden, kNone, L"", 2, -1, 30332, 0, false},
    {1, L"ToLT", 91, L"Steering course to last thermal (ToLT)", 46003, kHidden, kDistance, L"", 1, -1, 0, 0, false},
    {1, L"DisLT", 92, L"Distance to last thermal (DisLT)", 46004, kHidden, kDistance, L"", 1, -1, 0, 0, false},
    {1, L"GPS", 52, L"GPS status (GPS)", 45344, kNoShell, kNone, L"", 1, -1, 0, 0, false},
    {1, L"Bat", 73, L"Battery info (Bat)", 45705, kHidden, kNone, L"", 1, -1, 0, 0, false},
    {1, L"dToff", 85, L"Distance from takeoff (dToff)", 45984, kHidden, kDistance, L"", 1, -1, 0, 0, false},
    {2, L"Alt", 23, L"Altitude QNH (Alt)", 45097, kHidden, kAltitude, L"", 1, -1, 0, 0, false},
    {2, L"FL", 26, L"Flight level (FL)", 45211, kHidden, kAltitude, L"", 1, -1, 0, 0, false},
    {2, L"Agl", 25, L"Height AGL (Agl)", 45210, kShown, kAltitude, L"", 1, -1, 0, 0, false},
    {2, L"Alt m", 78, L"Altitude m QNH (Alt m)", 45901, kHidden, kText, L"m", 1, -1, 0, 0, false},
    {2, L"Alt ft", 79, L"Altitude ft QNH (Alt ft)", 45902, kHidden, kText, L"ft", 1, -1, 0, 0, false},
    {2, L"Gnd", 24, L"Ground elevation (Gnd)", 45098, kHidden, kAltitude, L"", 1, -1, 0, 0, false},
    {2, L"GPSAlt", 87, L"GPS Altitude (GPSAlt)", 45995, kHidden, kAltitude, L"", 1, -1, 0, 0, false},
    {2, L"Alt 2.5h", 96, L"Altitude QNH 2.5h (Alt 2.5h)", 46030, kHidden, kAltitude, L"", 1, -1, 0, 0, false},
    {2, L"AltGain", 111, L"Altitude gained (AltGain)", 46178, kHidden, kAltitude, L"", 1, -1, 0, 0, false},
    {4, L"Cur.L/D", 30, L"Flown L/D (Cur.L/D)", 45108, kPage2, kNone, L"", 1, -1, 0, 0, false},
    {4, L"Req.L/D", 40, L"Required L/D (Req.L/D)", 45107, kHidden, kNone, L"", 1, -1, 0, 0, false},
    {4, L"Ther.L/D", 80, L"Thermal L/D (Ther.L/D)", 45903, kHidden, kNone, L"", 1, -1, 0, 0, false},
    {6, L"Arrival", 35, L"Arrival altitude (Arrival)", 45099, kHidden, kAltitude, L"", 1, -1, 0, 0, false},
    {6, L"ReqAlt", 59, L"Required altitude (ReqAlt)", 45523, kHidden, kAltitude, L"", 1, -1, 0, 0, false},
    {4, L"Req.Mc", 55, L"Required Mc (Req.Mc)", 45497, kHidden, kNone, L"", 1, -1, 0, 0, false},
    {8, L"TAS", 28, L"True airspeed (TAS)", 45096, kHidden, kSpeed, L"", 1, -1, 0, 0, false},
    {8, L"IAS", 101, L"Indicated airspeed (IAS)", 46067, kHidden, kSpeed, L"", 1, -1, 0, 0, false},
    {8, L"STF", 51, L"Speed to fly (STF)", 45343, kHidden, kNone, L"", 1, -1, 0, 0, false},
    {8, L"Sh.spd", 81, L"Shadow speed (Sh.spd)", 45954, kHidden, kNone, L"", 1, -1, 0, 0, false},
    {272, L"VarT", 22, L"Last thermal vario (VarT)", 45101, kShown, kVertSpeed, L"", 1, -1, 0, 0, false},
    {16, L"VarA", 21, L"Average vertical speed (VarA)", 45100, kHidden, kVertSpeed, L"", 1, -1, 0, 0, false},
    {16, L"Vario", 20, L"Vertical speed (Vario)", 45095, kHidden, kVertSpeed, L"", 1, -1, 0, 0, true},
    {16, L"Netto", 57, L"Netto vertical speed (Netto)", 45499, kHidden, kNone, L"", 1, -1, 0, 0, false},
    {32, L"Wind", 41, L"Current wind (Wind)", 45209, kHidden, kValueText, L"000°/000", 1, -1, 0, 0, false},
    {32, L"cWind", 58, L"Current wind component (cWind)", 45508, kHidden, kValueText, L"-00/-00", 1, -1, 0, 0, false},
    {64, L"Near AS.H", 54, L"Nearest airspace - Horizontal (Near AS.H)", 45800, kHidden, kNone, L"", 2, -1, 30342, 0, false},
    {64, L"Near AS.Alt", 76, L"Nearest airspace - Altitude (Near AS.Alt)", 45801, kHidden, kNone, L"", 2, -1, 0, 0, false},
    {64, L"Near AS.V", 77, L"Nearest airspace - Vertical (Near AS.V)", 45802, kHidden, kNone, L"", 2, -1, 0, 0, false},
    {128, L"tDis", 42, L"Task remaining distance (tDis)", 45329, kPage2, kDistance, L"", 1, -1, 0, 0, false},
    {134, L"tArr", 43, L"Task arrival altitude (tArr)", 45330, kHidden, kAltitude, L"", 1, -1, 0, 0, false},
    {134, L"tReqAlt", 95, L"Task required altitude (tReqAlt)", 46029, kHidden, kAltitude, L"", 1, -1, 0, 0, false},
    {132, L"tL/D", 48, L"Task required L/D (tL/D)", 45334, kPage2, kNone, L"", 1, -1, 0, 0, false},
    {128, L"tETA", 45, L"Task arrival time (tETA)", 45332, kPage2, kNone, L"", 1, -1, 0, 0, false},
    {128, L"tETE", 44, L"Task estimated time (tETE)", 45331, kHidden, kNone, L"", 1, -1, 0, 0, false},
    {128, L"tRemain", 47, L"Task remaining time (tRemain)", 45340, kHidden, kNone, L"", 1, -1, 0, 0, false},
    {128, L"tDelta", 46, L"Task delta time/Start time to go (tDelta/Time2Go)", 46157, kHidden, kNone, L"", 1, -1, 0, 0, false},
    {136, L"Tsk.Sp", 49, L"Task speed/Speed to gate (Tsk.Sp/VtoGate)", 45981, kHidden, kNone, L"", 1, -1, 0, 0, false},
    {136, L"tReq.Sp", 56, L"Task required speed (tReq.Sp)", 45498, kHidden, kNone, L"", 1, -1, 0, 0, false},
    {128, L"Gate", 84, L"Task gate time (Gate)", 45974, kHidden, kNone, L"", 1, -1, 0, 0, false},
    {256, L"Opt", 32, L"Optimized distance (Opt)", 45212, kShown, kNone, L"", 1, -1, 0, 0, false},
    {256, L"Tri", 33, L"Triangle distance (Tri)", 45213, kHidden, kNone, L"", 1, -1, 0, 0, false},
    {264, L"60'.Sp", 50, L"Speed last hour (60'.Sp)", 45342, kHidden, kNone, L"", 1, -1, 0, 0, false},
    {256, L"cOpt", 82, L"Closed optimized distance (cOpt)", 45955, kHidden, kNone, L"", 1, -1, 0, 0, false},
    {256, L"Fl.Time", 88, L"Flight time (Fl.Time)", 45996, kHidden, kAltitude, L"", 1, -1, 0, 0, false},
    {256, L"Engine", 83, L"Engine running (Engine)", 46180, kHidden, kNone, L"", 1, -1, 30345, 0, false},
    {512, L"Mc+", 65, L"Mc increase", 30319, kHidden, kValueText, L"Mc+", 1, -1, 30319, 1, false},
    {512, L"Mc-", 66, L"Mc decrease", 30320, kHidden, kValueText, L"Mc-", 1, -1, 30320, 1, false},
    {512, L"Vol+", 67, L"Volume increase", 30321, kHidden, kValueText, L"Vol+", 1, -1, 30321, 1, false},
    {512, L"Vol-", 68, L"Volume decrease", 30322, kHidden, kValueText, L"Vol-", 1, -1, 30322, 1, false},
    {512, L"Page 1", 69, L"Map 1 page", 30325, kHidden, kValueText, L"Map1", 1, -1, 30325, 1, false},
    {512, L"Page 2", 70, L"Map 2 page", 30326, kHidden, kValueText, L"Map2", 1, -1, 30326, 1, false},
    {512, L"Stat", 71, L"Statistics page", 30327, kHidden, kValueText, L"Stat", 1, -1, 30327, 1, false},
    {512, L"Info", 72, L"Info page", 30328, kHidden, kValueText, L"Info", 1, -1, 30328, 1, false},
    {512, L"Z+", 93, L"Zoom in", 30301, kHidden, kValueText, L"Z+", 1, -1, 30301, 1, false},
    {512, L"Z-", 94, L"Zoom out", 30302, kHidden, kValueText, L"Z-", 1, -1, 30302, 1, false},
    {512, L"Event", 97, L"Pilot event", 30346, kHidden, kValueText, L"PEV", 1, -1, 30346, 1, false},
    {512, L"Side view", 98, L"Side view", 30347, kHidden, kValueText, L"SIDE", 1, -1, 30347, 1, false},
    {512, L"Radar", 112, L"Radar status", 46222, kHidden, kNone, L"", 1, -1, 0, 0, false},
};
