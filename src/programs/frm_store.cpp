/*
 * Stores the slot's current settings in the device under a chosen position and name. The list, the
 * combo box and the program arrays share one zero-based index, while the user sees positions from
 * 1. Names are checked key by key and again on a change, since a paste can bring in many
 * characters at once. StoreProgram changes the slot's image first, sends three commands in a fixed
 * order and, while the editor stays open, takes back what did not arrive; the stored names and the
 * editor's caption follow only after all three were delivered.
 */
#include "programs/frm_store.h"

#include <algorithm>
#include <span>
#include <vector>

#include "link/commands.h"
#include "link/device_text.h"
#include "link/requests.h"
#include "link/transaction.h"
#include "programs/program_support.h"
#include "shell/device_types.h"
#include "shell/tables.h"
#include "ui/pointer_scope.h"

namespace sonvela {
namespace {

constexpr const char* kTitle = "Store Program";

// The first `n` characters of UTF-8 `text`.
std::string FirstChars(const std::string& text, std::size_t n) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character, so only starting bytes are counted. For
        // "aéb" and n = 2 the third start is at byte 3, and the cut leaves "aé" whole.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && chars++ == n) return text.substr(0, i);
    }
    return text;
}

}  // namespace

FrmStore::FrmStore(ui::Runtime& rt, Shared& s, SlotId slot, const EditorControls* editor) : ui::Form(rt, "FrmStore", ui::FormKind::Dialog), s_(s), slot_(slot), editor_(editor) {
    OnLoad = [this] { Form_Load(); };
    ImgBtnCursor.OnClick = [this](int16_t i) { StoreButtonClick(i); };
    LblShowCursor.OnClick = [this](int16_t i) { StoreButtonClick(i); };
    ProgramList.OnDblClick = [this] { ProgramList_DblClick(); };
    ProgramNameText.OnChange = [this] { ProgramNameText_Change(); };
    ProgramNameText.OnKeyPress = [this](int16_t& k) { ProgramNameText_KeyPress(k); };
}

void FrmStore::Design() {
    DesignDialog(*this, kTitle, kProgramDialogWidth, 5280);
    FieldCaptions[0].SetCaption("Select position");
    FieldCaptions[0].Move(240, 180, 1800, 255);
    PositionCombo.Move(240, 450, 1800, 315);
    FieldCaptions[1].SetCaption("Edit Name");
    FieldCaptions[1].Move(2280, 180, 3600, 255);
    ProgramNameText.Move(2280, 450, 3600, 315);
    ProgramListCaption.SetCaption("Memory Program");
    ProgramListCaption.Move(240, 960, kProgramListWidth, 255);
    ProgramList.SetToolTipText("Double click to copy name");
    DesignProgramList(ProgramList, 240, 1230);
    DesignPictureButtonPair(ImgBtnCursor, LblShowCursor, "Cancel", "Store", kProgramDialogWidth, 4560);
    StoreProgress.Move(240, 4320, kProgramListWidth, 180);
}

void FrmStore::Form_Load() {
    const Shared& s = s_;
    StoreProgress.SetVisible(false);
    StoreProgress.SetValue(0);
    const int16_t last = TypeOf(s, slot_).LastProgram;
    PositionCombo.Clear();
    // LastProgram is an index, not a count: 29 gives the thirty positions "1" to "30".
    for (int16_t p = 0; p <= last; ++p) PositionCombo.AddItem(std::to_string(p + 1));
    FillProgramList(s, slot_, ProgramList);
    if (ProgramNameText.SetText(ProgramList.List(0).substr(4))) ProgramNameText_Change();
    PositionCombo.SetListIndex(ProgramList.ListIndex());
}

void FrmStore::StoreButtonClick(int16_t index) {
    if (index != 1) {
        Unload();
        return;
    }
    const std::string name = ProgramNameText.Text();
    if (name.empty() || name == " ") {
        Rt().MsgBox("Please input the Name !", ui::MsgButtons::OK, ui::MsgIcon::Information, "Edit Names");
        return;
    }
    if (PositionCombo.ListIndex() < 0 || RefuseOffline(Rt(), s_, slot_, kTitle)) return;
    if (Rt().MsgBox("               Are you sure ? ", ui::MsgButtons::YesNo, ui::MsgIcon::None, kTitle) !=
        ui::MsgResult::Yes) {
        return;
    }
    {
        const ui::PointerScope busy(this, ui::kPointerArrowHourglass);
        StoreProgram(static_cast<int16_t>(PositionCombo.ListIndex()), name);
    }
    Unload();
}

void FrmStore::ProgramList_DblClick() {
    if (ProgramList.ListIndex() < 0) return;
    // Drops the four characters in front of the name in a list line; substr throws if the line is
    // shorter than that.
    if (ProgramNameText.SetText(ProgramList.List(ProgramList.ListIndex()).substr(4))) ProgramNameText_Change();
    PositionCombo.SetListIndex(ProgramList.ListIndex());
}

void FrmStore::RefuseName() {
    Rt().MsgBox(kNameSymbolsText, ui::MsgButtons::OK, ui::MsgIcon::Information, "");
    ProgramNameText.SetText("");
}

void FrmStore::ProgramNameText_KeyPress(int16_t& keyAscii) {
    if (keyAscii < 32 || keyAscii == 127) return;  // editing keys
    if (!DeviceByte(static_cast<char32_t>(static_cast<uint16_t>(keyAscii)))) {
        keyAscii = 0;
        RefuseName();
        return;
    }
    // Selected characters will be replaced by the key, so they do not count: 16 characters with 3
    // selected leave 13 and the key is taken; with none selected it is dropped.
    const std::size_t kept = TextChars(ProgramNameText.Text()).size() - TextChars(ProgramNameText.SelText()).size();
    if (kept >= kProgNameLen) keyAscii = 0;  // the box holds 16 characters at most
}

void FrmStore::ProgramNameText_Change() {
    const std::string& text = ProgramNameText.Text();
    // The call to front() below needs at least one character, and RefuseName itself leaves the box
    // empty.
    if (text.empty()) return;
    // Catches pasted text; a character further on without a code is stored as "?".
    if (!DeviceByte(TextChars(text).front())) {
        RefuseName();
        return;
    }
    if (TextChars(text).size() > kProgNameLen) ProgramNameText.SetText(FirstChars(text, kProgNameLen));
}

void FrmStore::StoreProgram(int16_t prog, const std::string& name) {
    Shared& s = s_;
    const SlotId slot = slot_;
    const DeviceType& type = TypeOf(s, slot);
    // A view into the slot's image, not a copy: writing through dsp, nameField or progByte changes
    // the image at once, which is why the old name and number are saved below.
    const std::span<uint8_t> dsp = type.Family.image(s.Slot(slot)).dsp;
    const auto nameAt = static_cast<int16_t>(type.Programs.nameAt);
    const auto progAt = static_cast<int16_t>(type.Programs.numberAt);
    // The number is written as the last byte of a block of four; the three bytes before it go out
    // with the values the image already holds.
    const int16_t block4At = progAt - 3;
    const std::span<uint8_t> nameField = dsp.subspan(static_cast<std::size_t>(nameAt), kProgNameLen);
    uint8_t& progByte = dsp[static_cast<std::size_t>(progAt)];
    const std::vector<uint8_t> oldName(nameField.begin(), nameField.end());
    const uint8_t oldProg = progByte;

    // One byte per character, blank-padded or cut to 16.
    std::string bytes = DeviceBytes(name);
    bytes.resize(kProgNameLen, ' ');
    std::copy(bytes.begin(), bytes.end(), nameField.begin());
    StoreProgress.SetValue(0);
    StoreProgress.SetVisible(true);
    StoreProgress.SetMax(10);
    // Must be set before steps is built, because b(3) reads this byte from the image.
    progByte = static_cast<uint8_t>(prog);
    const auto b = [&](int k) { return dsp[static_cast<std::size_t>(block4At + k)]; };
    const Request steps[] = {req::WriteImageBlock(nameAt, nameField), req::WriteImage4(block4At, {b(0), b(1), b(2), b(3)}),
                             req::StoreProgram(static_cast<uint8_t>(prog))};
    int done = 0;
    for (const Request& q : steps) {
        const SendResult r = SendCommand(s, slot, q);
        if (!Delivered(r)) {
            // An editor that stays open keeps showing what the device's working memory holds: the
            // name and number go back where their write did not reach it.
            if (!EditorLost(s, r)) {
                // The counter holds the delivered commands. At 0 neither write arrived, so name
                // and number both go back; at 1 the name is in the device and only the number goes
                // back; at 2 only the final store failed and both stay.
                if (done == 0) std::copy(oldName.begin(), oldName.end(), nameField.begin());
                if (done <= 1) progByte = oldProg;
            }
            return;
        }
        ++done;
        StoreProgress.SetValue(StoreProgress.Value() + 1);
    }

    DevRec& d = s.Slot(slot).DevData;
    // Taken from the padded or cut bytes and not from the name argument, so the list holds what
    // the device was sent.
    d.ProgName[static_cast<std::size_t>(prog)] = NameText(std::span<const uint8_t>(
        reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    d.ProgState[static_cast<std::size_t>(prog)] = prog;
    d.CurProgName = d.ProgName[static_cast<std::size_t>(prog)];
    ShowProgramLoaded(s, slot_, editor_, prog);
    StoreProgress.SetVisible(false);
}

}  // namespace sonvela
