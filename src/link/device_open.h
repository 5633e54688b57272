#pragma once
// Opening a device from the device list, apart from any window: an off-line device reconnected, the
// device identified, its data read unless still valid, the two hellos with the pause between them,
// its editor shown; and one row of the list's refresh. What is a window's comes in as hooks (the
// pauses' clock and repaint, the reconnection's question, the editor readied between the hellos, the
// showing); the caller is told each step as it begins, gets back how the opening ended and chooses
// the words.

#include <cstdint>
#include <functional>

#include "shell/slot.h"
#include "shell/state.h"

namespace sonvela {

// What a TCP connect of the device list may take (ms).
inline constexpr int32_t kDeviceConnectWait = 200;
// The list's pause: after each row of its refresh, after a reconnection, between the two hellos.
inline constexpr int64_t kListPauseUs = 50'000;
// What the windows wait at most between two of their repaints during a pause: a frame.
inline constexpr int64_t kPaintSliceUs = 16'000;

// The clock of the list's pauses and what the windows do in them: microseconds (Runtime::NowUs), a
// repaint of the windows that runs neither input, timers nor posted work (Runtime::PaintWhileWaiting),
// and a sleep.
struct Pacer {
    std::function<int64_t()> NowUs;
    std::function<void()> Repaint;
    std::function<void(int64_t us)> SleepUs;
};

// Waits until kListPauseUs has passed since `fromUs`, in slices of at most a frame with a repaint
// before each: the first at once, none after the slice that ends the pause (it would come less than
// a frame after the last). Counted in microseconds: on a clock of whole milliseconds a pause that may
// not be shorter comes out most of a millisecond longer.
void PauseFrom(const Pacer& pace, int64_t fromUs);

// How the refresh lists a slot.
enum class RowState {
    Unlisted,  // a demo device under a link mode of neither USB nor TCP/IP: its row is left as it is
    Online,
    Offline,
};

// One row of the list's refresh: the slot's name without its blanks and DevOffline cleared. A demo
// device is listed off-line under its model's name. Over USB the device is greeted and listed on-line
// whatever it answered; over TCP/IP one still connected is listed on-line without a request, another
// is connected and greeted, and listed on-line, or, when the connect fails, listed off-line under its
// model's name with DevOffline set. The type a hello names is the slot's from then on.
RowState RefreshSlot(Shared& s, SlotId slot);

// Where an opening is; each is told as it begins.
enum class OpenStep {
    Reconnected,   // the off-line device answered again and its name was read: it is on-line now
    Identifying,   // the probe of a device not identified yet goes out
    Preparing,     // the editor is being prepared: the read (unless the data are valid) and the hellos
    Reading,       // the read of the device's data, which takes one ReadStep per step
    ReadStep,      // one step of the read is done
    Greeting,      // the hellos, with the pause between them, then the showing
    ReadingAgain,  // the device named another type than it was read as: it is read again as that one
};

// How an opening ended.
enum class OpenOutcome {
    Declined,        // the user would not reconnect: nothing changed
    Unreachable,     // the line would not open, or the device took neither probe: the user is to be
                     // told it is disconnected
    Lost,            // the device stopped answering on the way; the link has told the user
    NotIdentified,   // no device of these families took the probe: nothing said, the next opening
                     // probes again
    AlreadyOpen,     // the slot's editor is open: the user is to be told
    TypeUnsettled,   // read again, the device named yet another type: no editor
    Shown,           // the editor opened (EditorOpen set)
    NotShown,        // the showing opened no window
    ShownReadAgain,  // the editor left open while the device was off-line shows what was read
};

// What an opening asks of the windows.
class OpenHooks {
public:
    virtual ~OpenHooks() = default;
    // The clock and repaint of the pauses.
    virtual const Pacer& Pace() = 0;
    virtual void Step(OpenStep /*step*/) {}
    // The question before an off-line device is reconnected; true: go on.
    virtual bool ConfirmReconnect() { return true; }
    // Whether an editor of the slot is open showing its device off-line (of either family: the device
    // may have come back as another model). Such a one is not "already open": the device is read
    // again and shown in it.
    virtual bool EditorShownOffline() { return false; }
    // Work for the pause between the hellos, until `endUs` (Pacer::NowUs): the editor readied unseen
    // over the data just read. What it throws is thrown again once the second hello is out and the
    // device took both.
    virtual void ReadyInPause(int64_t /*endUs*/) {}
    // What ReadyInPause readied is not to be shown: it stands over data of a type the device no
    // longer names (Discard), or the device did not take both hellos (Drop).
    virtual void DiscardReadied() {}
    virtual void DropReadied() {}
    // Shows the slot's editor; true when a window opened.
    virtual bool ShowEditor() = 0;
    // The editor left open while the device was off-line shows what was just read, and takes edits
    // again.
    virtual void ShowReadAgain() {}
};

// Opens the slot's device for its editor, in this order: an off-line device reconnected (the
// question; the line opened; the probe, and once more when it fails; its name read; the pause);
// identified by the probe unless it was; its data read unless valid (the versions of demo devices);
// the two hellos a pause apart, the editor readied in the pause. A device that names another type
// than its data were read as is read again as that type, once. Then the editor is shown, or the one
// left open while the device was off-line is shown what was read. Every way out returns its outcome;
// what the hooks throw passes through.
OpenOutcome OpenDevice(Shared& s, SlotId slot, OpenHooks& hooks);

}  // namespace sonvela
