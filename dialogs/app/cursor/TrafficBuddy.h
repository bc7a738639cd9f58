#pragma once
// The buddy dialog for a traffic target, from the cursor info's traffic page
// and from the frame's target details.
#include <cstdint>

class CWnd;
class CRp;

// The target comes shared-locked; the lock is dropped before the dialog runs
// (the Reader updates the target meanwhile). A target without a stable id
// gets a message instead; the result is then 0, else the dialog's.
intptr_t RunTrafficBuddy(CWnd* parent, CRp* target);

// The buddy dialog for the map view's navigation target when it is a traffic
// target; false when it is none.
bool RunTargetBuddyCommand(CWnd* parent);
