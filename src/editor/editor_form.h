#pragma once
// What every editor window is, whichever family it edits: a form bound to the program state and to
// its device slot. The handlers both windows share take an EditorForm and reach the controls
// through Ctl(), which each window binds once from its typed members. The windows build their
// controls from rows and bind those typed members with the helpers below.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "editor/editor_controls.h"
#include "editor/editor_look.h"
#include "editor/meter_texts.h"
#include "shell/device_types.h"
#include "shell/state.h"
#include "ui/ui.h"

namespace sonvela {

struct Shared;

// Writes a window's control tree as rows; the windows' row builders derive from it.
class FormRows {
protected:
    explicit FormRows(ui::Form& f) : form_(f) {}
    ui::Form& Owner() const { return form_; }
    // Adds one control (an element `index` of an array, or -1).
    void Row(ui::ControlKind kind, const char* name, int16_t index, ui::ContainerRef in, double left,
             double top, double width, double height, std::initializer_list<ui::PropSetting> props = {}) {
        AddRow(form_, kind, name, index, in, left, top, width, height, props);
    }

private:
    ui::Form& form_;
};

// A drag on one editor window (a thumb, a band marker, a mixer cell): each window has its own.
struct DragState {
    bool Dragging = false;
    float DragY0 = 0.0f;
    bool MarkerMoved = false;
    // Where a band marker dragged stands: the frequency (whole Hz) and gain (0.1 dB steps) its
    // release sends.
    double MarkerHz = 0.0, MarkerDb = 0.0;
    int16_t DragButton = 0;  // the mouse button that began the drag
};

class EditorForm : public ui::Form {
public:
    EditorForm(ui::Runtime& rt, const char* name, Shared& s, SlotId slot, const FamilyLayout& family)
        : ui::Form(rt, name, ui::FormKind::MdiChild), s_(s), slot_(slot), family_(family) {}

    Shared& S() const { return s_; }
    // The slot the window was made for, and its record.
    SlotId Slot() const { return slot_; }
    DeviceSlot& Device() const { return s_.Slot(slot_); }
    // The family the window was made for: its edits reach the device only while the slot's type is
    // of it (editor/edit.h).
    const FamilyLayout& Layout() const { return family_; }
    // The controls both windows have (and, through it, those of this window's kind).
    const EditorControls& Ctl() const { return *controls_; }

    // The window's drag (value_control.h).
    DragState& Drag() { return drag_; }
    const DragState& Drag() const { return drag_; }
    // The band (its number within the channel) whose type caption popped up the filter-type menu.
    int16_t SelEqBand() const { return selEqBand_; }
    // The texts the meter tick last gave the gain-reduction readouts (meter_texts.h).
    ReadoutTexts& MeterReadouts() { return meterReadouts_; }
    void SelectEqBand(int16_t band) { selEqBand_ = band; }

    // While the device is off-line the window takes no edits: every control that could change a
    // parameter or send is disabled (and drawn so); the tab bar stays, so that the pages can still
    // be looked at, and the meter timer rests on DevOffline by itself. Back on-line, exactly the
    // controls it disabled are enabled again; those disabled for other reasons stay so.
    void ShowOffline(bool offline);
    bool ShownOffline() const { return offline_; }
    // A load puts every control into its design state: nothing is left to enable again.
    void ForgetOffline() {
        offlineDisabled_.clear();
        offline_ = false;
    }

    // Loads the window unseen, before its device has been taken (between the device list's hellos):
    // the load leaves the marks of an open editor in Shared (MarkEditorOpen) to whoever takes the
    // window, so a window not taken has changed nothing there.
    void LoadUnseen();
    bool BuildingUnseen() const { return unseen_; }

protected:
    // Called once by the window's constructor, after its members are bound; `tabBar` only chooses
    // the page shown and stays usable off-line.
    void SetControls(const EditorControls& c, const ui::Control& tabBar) {
        controls_ = &c;
        tabBar_ = &tabBar;
    }

    template <class T>
    using Arr = ui::ControlArray<T>;
    using Label = ui::Label;
    using Image = ui::Image;
    using Frame = ui::Frame;
    using TextBox = ui::TextBox;
    using CheckBox = ui::CheckBox;
    using Option = ui::OptionButton;
    using Slider = ui::Slider;
    using UpDown = ui::UpDown;
    using ComboBox = ui::ComboBox;
    using Shape = ui::Shape;
    using Line = ui::Line;

    // The control `name` and the control array `name`, for binding the window's reference members.
    template <class T>
    T& C(const char* name) { return Get<T>(name); }
    template <class T>
    Arr<T>& A(const char* name) { return Array<T>(name); }


private:
    Shared& s_;
    SlotId slot_;
    const FamilyLayout& family_;
    const EditorControls* controls_ = nullptr;
    const ui::Control* tabBar_ = nullptr;
    bool offline_ = false;
    bool unseen_ = false;
    std::vector<ui::Control*> offlineDisabled_;  // what ShowOffline(true) disabled
    DragState drag_;
    int16_t selEqBand_ = 0;
    ReadoutTexts meterReadouts_;
};

}  // namespace sonvela
