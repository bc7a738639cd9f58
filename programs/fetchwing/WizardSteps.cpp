/*
 * Defines the vocabulary of the wizard's script as one constant table, each row pairing the
 * written form of a step with a short explanation. WizardSteps hands out a view of that table, so
 * every reader works from the same rows. The rows are plain text: adding one here names a step but
 * gives it no behaviour, which the script's own code has to supply.
 */
#include "programs/fetchwing/WizardSteps.h"

namespace {

// The first word of a row is the step's verb and the rest shows its arguments: capitals stand for
// a value, | parts the choices, square brackets mark what may be left out. Some verbs begin with
// another one (tap and tap-key, hold and hold-row, check and check-layout), so a verb has to be
// compared as a whole word, not by its beginning. A verb with two forms, such as select, keeps
// both in one row.
constexpr SScriptStep kSteps[] = {
    {"device NAME", "choose the device type (as the list names it)"},
    {"interface TEXT", "type the interface (COM1: ...) and leave the field"},
    {"param TEXT", "choose the parameters"},
    {"vario on|off", "the variometer box"},
    {"actions N,N,..", "check exactly these actions"},
    {"folder PATH", "the target folder of the flights"},
    {"file PATH", "the waypoint page's file name (waits for that page)"},
    {"field ID TEXT", "types the text into the shown page's field (a combo's edit too)"},
    {"command ID", "a button of the shown page"},
    {"frame-command ID", "a command to the main frame (the about box 57664, the device test 32771)"},
    {"arrow left|right|up|down", "an arrow key to the focused control"},
    {"sheet-page N", "the options sheet's page N (0 units, 1 files, 2 task options, 3 UI)"},
    {"select all|none|I,J..", "the flight rows (in the list's order); on the options sheet: select ID TEXT"},
    {"sort COLUMN", "tap a column header (0 date .. 4 duration)"},
    {"next", "the soft key Next"},
    {"back", "the soft key Back"},
    {"exit", "the soft key Exit"},
    {"tap-key next|back|exit|options|ok|cancel", "a tap on the drawn soft key of the shown page or the options sheet (waits until its bar shows it enabled)"},
    {"key CODE", "a hardware key (the settings' HWKey1 .. HWKey4 jump)"},
    {"tap X Y", "a stylus tap at screen pixel X, Y"},
    {"hold X Y", "a tap-and-hold at screen pixel X, Y"},
    {"stroke X1 Y1 X2 Y2", "a stylus stroke from one screen pixel to another"},
    {"drag ID DX DY", "a stroke from the centre of the control ID"},
    {"type TEXT", "characters typed into the focused window"},
    {"set ID TEXT", "the active dialog's edit ID holds TEXT, then is left"},
    {"check ID on|off [ROW]", "the check box ID (or the list ID's row ROW) is ticked or cleared"},
    {"press TEXT", "a tap on the active dialog's visible control showing TEXT"},
    {"softkey ID", "the active dialog's command ID, as its soft key gives it"},
    {"hold-row ID ROW", "a tap-and-hold on row ROW of the active dialog's list ID"},
    {"answer yes|no|ok|cancel|yes-to-all|no-to-all", "until a message or question box shows, then its button"},
    {"wait-next", "until Next is enabled on the shown page"},
    {"wait-page NAME", "until the page of that name is shown"},
    {"wait-status TEXT", "until the progress page's status holds the text"},
    {"wait-progress N", "until the progress bar reaches N"},
    {"wait-text TEXT", "until a text of the shown page holds the text"},
    {"wait-dialog NAME", "until the active dialog has that name (or caption)"},
    {"wait-enabled TEXT", "until the active dialog shows the control TEXT enabled"},
    {"wait-box", "until a message or question box shows (left for a later step)"},
    {"wait-file PATH", "until the file exists on the device root"},
    {"print", "the shown page's name and texts (a dialog over it: the dialog's)"},
    {"measure ID", "the screen rectangle of the shown page's (or option page's) control"},
    {"box-title", "until a message box shows, then its title"},
    {"check-layout", "the active dialog's controls against the screen and its soft-key bar, each other and their texts: a line a fault"},
    {"shot FILE.png", "the screen as a picture"},
};

}  // namespace

// The span points into kSteps and takes its length from the array, so a new row is counted by
// itself and the view stays valid for the whole run.
std::span<const SScriptStep> WizardSteps() { return kSteps; }
