/*
 * Fills the About box with the version texts of one device slot. ShowAbout stores the slot and
 * shows the form; the load handler then reads the shared state once and sets the captions, so a
 * later change of the link does not alter an open box. Design lays out the fixed parts, and the OK
 * picture and its text both close the box by unloading it.
 */
#include "shell_windows/frm_version.h"

#include "shell/device_types.h"
#include "shell_windows/app.h"

namespace sonvela {
namespace {

constexpr uint32_t kCaptionColour = 0xC0C0C0;
constexpr uint32_t kValueColour = 0x80FF;
constexpr uint32_t kLineColour = 0x808080;

}  // namespace

FrmVersion::FrmVersion(App& app) : ui::Form(app.Rt(), "FrmVersion", ui::FormKind::Dialog), app_(app) {
    OnLoad = [this] { Form_Load(); };
    ImgBtn1.OnClick = [this] { ImgBtn1_Click(); };
    LblBtn1.OnClick = [this] { LblBtn1_Click(); };
}

void FrmVersion::Design() {
    SetCaption("About");
    SetBorderStyle(3);
    SetMinButton(false);
    SetMaxButton(false);
    SetBackColor(0x000000);
    SetClientSizeTwips(5400, 3300);

    AboutPicture.SetPicture(ui::Picture{kAboutPictureKey, 96, 96});
    AboutPicture.Move(240, 240, 1440, 1440);

    static constexpr const char* kCaptions[] = {"Software Version:", "DSP Version:", "Firmware Version:"};
    for (int16_t i = 0; i < 3; ++i) {
        ui::Label& caption = RowCaptions[i];
        caption.SetCaption(kCaptions[i]);
        caption.SetBackStyle(0);
        caption.SetForeColor(kCaptionColour);
        caption.SetAlignment(1);
        // Rows start at 360, 840 and 1320 twips; the values below use the same formula, which
        // keeps each one level with its caption.
        caption.Move(1800, 360 + 480.0 * i, 1800, 255);
        // Read with its value, as one line: a screen reader reads a dialog's texts as it opens, but
        // passes over a text of fewer than three words ("DSP Version:", "1.02").
        caption.SetDecorative(true);
    }
    // Must stay in the order of kCaptions: index i picks both the value label and the accessible
    // name it is read with.
    ui::Label* values[] = {&SoftwareVersionLabel, &DspVersionLabel, &FirmwareVersionLabel};
    for (int i = 0; i < 3; ++i) {
        values[i]->SetAccessibleName(kCaptions[i]);
        values[i]->SetCaptionInName(true);
        values[i]->SetBackStyle(0);
        values[i]->SetForeColor(kValueColour);
        values[i]->Move(3720, 360 + 480.0 * i, 1440, 255);
    }

    ImgBtn1.SetPicture(ui::Picture{kOkButtonPictureKey, 80, 28});
    ImgBtn1.Move(2100, 2640, 1200, 420);
    ImgBtn1.SetActsAsButton(true);  // called "OK" by its caption
    ImgBtn1.SetDefault(true);
    ImgBtn1.SetCancel(true);
    LblBtn1.SetCaption("OK");
    LblBtn1.SetBackStyle(0);
    LblBtn1.SetAlignment(2);
    LblBtn1.SetForeColor(0xFFFFFF);
    // Lies over the picture with 75 twips free above and below (2640 to 3060 against 2715 to
    // 2985), so both controls need a click handler.
    LblBtn1.Move(2100, 2715, 1200, 270);

    // Decorative frame lines.
    struct Seg { double x1, y1, x2, y2; };
    static constexpr Seg kSegs[] = {{120, 120, 5280, 120},   {120, 2400, 5280, 2400},
                                    {120, 120, 120, 2400},   {5280, 120, 5280, 2400},
                                    {1800, 1900, 5160, 1900}};
    ui::Line* lines[] = {&TopEdge, &BottomEdge, &LeftEdge, &RightEdge, &DividerLine};
    for (int i = 0; i < 5; ++i) {
        lines[i]->SetX1(kSegs[i].x1);
        lines[i]->SetY1(kSegs[i].y1);
        lines[i]->SetX2(kSegs[i].x2);
        lines[i]->SetY2(kSegs[i].y2);
        lines[i]->SetBorderColor(kLineColour);
    }
}

void FrmVersion::ShowAbout(SlotId slot, ui::ShowMode mode) {
    // Set before Show, because the load handler reads it.
    slot_ = slot;
    Show(mode);
}

void FrmVersion::Form_Load() {
    if (!slot_) return;
    const Shared& s = app_.State();
    const DeviceSlot& device = s.Slot(*slot_);
    const int16_t type = device.DevType;
    // A demo device is never connected, yet it has versions to show: the demo values.
    const bool demo = s.Session.DemoMode;
    const bool connected = device.LinkState.Connected;

    SoftwareVersionLabel.SetCaption(s.SwVersion);
    // Demo mode wins over the link state; without either the text is empty, so the version of a
    // disconnected device is not shown.
    DspVersionLabel.SetCaption(demo ? s.DemoDspVersion : connected ? device.DspVersion : std::string());

    // The device type decides whether the third row exists; caption and value are hidden together
    // so that neither stands alone.
    const bool firmwareRow = TypeRow(type).FirmwareRow;
    FirmwareVersionLabel.SetVisible(firmwareRow);
    RowCaptions[2].SetVisible(firmwareRow);
    if (firmwareRow)
        FirmwareVersionLabel.SetCaption(demo ? s.DemoFwVersion : connected ? device.FwVersion : std::string());
}

void FrmVersion::ImgBtn1_Click() { Unload(); }

void FrmVersion::LblBtn1_Click() { Unload(); }

}  // namespace sonvela
