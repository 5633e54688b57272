/*
 * Builds and dresses what the editor windows have in common: graph captions, band markers, combo
 * items, dark colours and the names assistive technology reads. The graph and marker builders hand
 * their controls one at a time to AddRow, which passes each to the form as a one-row table. The
 * colouring and naming passes walk the form's controls, so they reach only those added before the
 * call.
 */
#include "editor/editor_look.h"

#include <string>

#include "shell/editor_constants.h"
#include "ui/accessible_name.h"

namespace sonvela {
namespace {

constexpr uint32_t kAxisText = 0xC0C0C0;
constexpr double kAxisLabelH = 195;
constexpr std::array<const char*, 5> kFreqCaption = {"20Hz", "100Hz", "1 kHz", "10 kHz", "20 kHz"};
// Shares its index with kFreqCaption and kFreqWidth: element 2 puts "1 kHz" at 6840, 420 wide.
constexpr std::array<double, 5> kFreqLeft = {240, 3240, 6840, 10560, 12600};
constexpr std::array<double, 5> kFreqWidth = {375, 465, 420, 510, 510};
constexpr std::array<const char*, 7> kAmpCaption = {"+30", "+20", "+10", " 0", "-10", "-20", "-30"};
// Widths of the left captions only; those on the right all take kRightAmpW.
constexpr std::array<double, 7> kAmpWidth = {390, 390, 390, 375, 345, 345, 345};
constexpr double kRightAmpLeft = 12960, kRightAmpW = 390;
constexpr uint32_t kMarkerText = 0x000000;  // black on the markers' orange

}  // namespace

void ApplyDarkLook(ui::Form& form, uint32_t back, uint32_t fore) {
    for (ui::Control* c : form.Controls()) {
        switch (c->Kind()) {
        case ui::ControlKind::Frame:
        case ui::ControlKind::Label:
        case ui::ControlKind::CheckBox:
        case ui::ControlKind::OptionButton:
            // A colour that differs from the system default was chosen by the control's own row
            // and is kept. Background and text are tested separately, so a control may take just
            // one of them.
            if (c->BackColor() == ui::kButtonFace) c->SetBackColor(back);
            if (c->ForeColor() == ui::kWindowText) c->SetForeColor(fore);
            break;
        default:
            break;
        }
    }
}

namespace {

// True when the frames of `strip`'s array differ in caption: each names its own row already.
bool NamesItsChannel(ui::Form& form, const ui::Control& strip) {
    for (const ui::Control* c : form.Controls()) {
        // The strip itself is in this walk but never differs from its own caption, so an array
        // whose captions are all alike gives false.
        if (c->Name() == strip.Name() && c->Caption() != strip.Caption()) return true;
    }
    return false;
}

}  // namespace

void NameChannelControls(ui::Form& form, std::span<const std::string_view> channels, const ui::Control& channelPage) {
    for (ui::Control* c : form.Controls()) {
        switch (c->Kind()) {
        case ui::ControlKind::TextBox:
        case ui::ControlKind::ComboBox:
        case ui::ControlKind::ListBox:
        case ui::ControlKind::CheckBox:
        case ui::ControlKind::UpDown:
        case ui::ControlKind::Slider:
        case ui::ControlKind::Image:
            break;
        default:
            continue;
        }
        const ui::Control* strip = nullptr;
        bool onChannelPage = false;
        // Climbs to the outermost container even once a strip is found, because the channel page
        // may lie further out. The innermost indexed container wins as the strip.
        for (const ui::Control* in = c->Container(); in != nullptr; in = in->Container()) {
            if (in == &channelPage) onChannelPage = true;
            // The pages are an array too: their index is no channel.
            if (strip == nullptr && in->Index() >= 0 && in->Name() != channelPage.Name()) strip = in;
        }
        // Frames with differing captions already tell their rows apart, so a channel prefix is
        // left off.
        if (onChannelPage || strip == nullptr || NamesItsChannel(form, *strip)) continue;
        const auto ch = static_cast<size_t>(strip->Index());
        // An index beyond the channel list belongs to no named channel; the control keeps the name
        // it has.
        if (ch >= channels.size()) continue;
        c->SetAccessibleName(ui::JoinNameParts(std::string(channels[ch]), ui::DescriptiveName(*c)));
    }
}

void NameEditorControls(ui::Form& form, std::span<const std::string_view> channels, const ui::Control& channelPage,
                        ui::Image& standby, ui::ControlArray<ui::Image>& mutes, ui::PictureBox& graph) {
    form.SetSpokenForms(kEditorSpokenForms);  // before the names below take captions in
    NameChannelControls(form, channels, channelPage);
    standby.SetAccessibleName("Standby");
    graph.SetAccessibleName(kResponseGraphName);
    graph.SetTakesFocus(false);
    // The mute array is indexed by channel, so it needs an element for every entry of `channels`.
    for (size_t ch = 0; ch < channels.size(); ++ch) {
        mutes[static_cast<int16_t>(ch)].SetAccessibleName(std::string(channels[ch]) + " Mute");
    }
}

// Row 11 gives "EQ band 12", and row 12 starts the count again with "EQ band 1".
std::string EqBandName(int16_t row) { return "EQ band " + std::to_string(row < 12 ? row + 1 : row - 11); }

std::string FaderName(const std::string& parameter) { return parameter + " fader"; }

void AddBandMarkerRows(ui::Form& form) {
    for (int16_t r = 0; r < 17; ++r) {
        // Must number the rows as EqBandName does, or the marker shown and the name spoken would
        // disagree: row 16 reads "5" in both.
        const std::string caption = std::to_string(r < 12 ? r + 1 : r - 11);
        AddRow(form, ui::ControlKind::Label, "Label5", r, {"Picture1", 0}, 240 + 700.0 * r, 1560, 120, 120,
               {{"Caption", caption.c_str()}, {"Alignment", 2}, {"BackStyle", 1}, {"BackColor", kEdOn},
                {"ForeColor", kMarkerText}, {"BorderStyle", 1}, {"FontSize", kBandMarkerPoints}, {"FontBold", true},
                {"GrowAboutCentre", true}});
    }
}

void FillItems(ui::ComboBox& box, std::span<const char* const> items) {
    // Items go in by span order, so in a box that starts empty an item's list position is its
    // table index.
    for (const char* item : items) box.AddItem(item);
}

void FillItems(ui::ComboBox& box, std::span<const std::string> items) {
    for (const std::string& item : items) box.AddItem(item);
}

void AddGraphScaleRows(ui::Form& form, double freqTop, std::span<const double, 7> leftTops,
                       std::span<const double, 7> rightTops) {
    for (size_t i = 0; i < kFreqCaption.size(); ++i) {
        AddRow(form, ui::ControlKind::Label, "LblFreqGraph", static_cast<int16_t>(i), {"Frame10", 0}, kFreqLeft[i],
               freqTop, kFreqWidth[i], kAxisLabelH,
               {{"Caption", kFreqCaption[i]}, {"ForeColor", kAxisText}, {"BackStyle", 0}, {"FontSize", kFreqScalePoints}});
    }
    for (int16_t side = 0; side < 2; ++side) {
        for (size_t k = 0; k < kAmpCaption.size(); ++k) {
            // Side 1 shifts the index by 10: k = 6 makes element 16, "-30", at rightTops[6].
            // Elements 7..9 are not made here.
            AddRow(form, ui::ControlKind::Label, "LblAmpGraph", static_cast<int16_t>(k + 10 * side), {"Frame10", 0},
                   side == 0 ? 0 : kRightAmpLeft, side == 0 ? leftTops[k] : rightTops[k],
                   side == 0 ? kAmpWidth[k] : kRightAmpW, kAxisLabelH,
                   {{"Caption", kAmpCaption[k]}, {"ForeColor", kAxisText}, {"BackStyle", 0}, {"Alignment", 2}});
        }
    }
}

void AddRow(ui::Form& form, ui::ControlKind kind, const char* name, int16_t index, ui::ContainerRef in,
            double left, double top, double width, double height, std::initializer_list<ui::PropSetting> props) {
    // The row and the one-element span over it live on this stack frame, and `props` refers to the
    // caller's list, which lasts until the call returns.
    const ui::ControlRow row{kind, name, index, in, left, top, width, height, props};
    form.AddControls(std::span<const ui::ControlRow>(&row, 1));
}

}  // namespace sonvela
