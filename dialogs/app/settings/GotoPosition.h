#pragma once
// The go-to list as the settings pages' position chooser.
class CWnd;

bool PickPositionFromGoto(CWnd* parent, double& latitude, double& longitude);
