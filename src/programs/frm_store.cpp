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
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && chars++ == n) return text.substr(0, i);
    }
    return text;
}

}  // namespace

FrmStore::FrmStore(ui::Runtime& rt, Shared& s, SlotId slot) : ui::Form(rt, "FrmStore", ui::FormKind::Dialog), s_(s), slot_(slot.Index()) {
    OnLoad = [this] { Form_Load(); };
    ImgBtnCursor.OnClick = [this](int16_t i) { StoreButtonClick(i); };
    LblShowCursor.OnClick = [this](int16_t i) { StoreButtonClick(i); };
    List1.OnDblClick = [this] { List1_DblClick(); };
    Text1.OnChange = [this] { Text1_Change(); };
    Text1.OnKeyPress = [this](int16_t& k) { Text1_KeyPress(k); };
}

void FrmStore::Design() {
    DesignDialog(*this, kTitle, kProgramDialogWidth, 5280);
    Label2[0].SetCaption("Select position");
    Label2[0].Move(240, 180, 1800, 255);
    Combo1.Move(240, 450, 1800, 315);
    Label2[1].SetCaption("Edit Name");
    Label2[1].Move(2280, 180, 3600, 255);
    Text1.Move(2280, 450, 3600, 315);
    Label3.SetCaption("Memory Program");
    Label3.Move(240, 960, kProgramListWidth, 255);
    List1.SetToolTipText("Double click to copy name");
    DesignProgramList(List1, 240, 1230);
    DesignPictureButtonPair(ImgBtnCursor, LblShowCursor, "Cancel", "Store", kProgramDialogWidth, 4560);
    ProgressBar1.Move(240, 4320, kProgramListWidth, 180);
}

void FrmStore::Form_Load() {
    const Shared& s = s_;
    ProgressBar1.SetVisible(false);
    ProgressBar1.SetValue(0);
    const int16_t last = TypeOf(s, static_cast<int64_t>(slot_)).LastProgram;
    Combo1.Clear();
    for (int16_t p = 0; p <= last; ++p) Combo1.AddItem(std::to_string(p + 1));
    FillProgramList(s, slot_, List1);
    if (Text1.SetText(List1.List(0).substr(4))) Text1_Change();
    Combo1.SetListIndex(List1.ListIndex());
}

void FrmStore::StoreButtonClick(int16_t index) {
    if (index != 1) {
        Unload();
        return;
    }
    const std::string name = Text1.Text();
    if (name.empty() || name == " ") {
        Rt().MsgBox("Please input the Name !", ui::MsgButtons::OK, ui::MsgIcon::Information, "Edit Names");
        return;
    }
    if (Combo1.ListIndex() < 0 || RefuseOffline(Rt(), s_, slot_, kTitle)) return;
    if (Rt().MsgBox("               Are you sure ? ", ui::MsgButtons::YesNo, ui::MsgIcon::None, kTitle) !=
        ui::MsgResult::Yes) {
        return;
    }
    {
        const ui::PointerScope busy(this, ui::kPointerArrowHourglass);
        StoreProgram(static_cast<int16_t>(Combo1.ListIndex()), name);
    }
    Unload();
}

void FrmStore::List1_DblClick() {
    if (List1.ListIndex() < 0) return;
    if (Text1.SetText(List1.List(List1.ListIndex()).substr(4))) Text1_Change();
    Combo1.SetListIndex(List1.ListIndex());
}

void FrmStore::RefuseName() {
    Rt().MsgBox(kNameSymbolsText, ui::MsgButtons::OK, ui::MsgIcon::Information, "");
    Text1.SetText("");
}

void FrmStore::Text1_KeyPress(int16_t& keyAscii) {
    if (keyAscii < 32 || keyAscii == 127) return;  // editing keys
    if (!DeviceByte(static_cast<char32_t>(static_cast<uint16_t>(keyAscii)))) {
        keyAscii = 0;
        RefuseName();
        return;
    }
    const std::size_t kept = TextChars(Text1.Text()).size() - TextChars(Text1.SelText()).size();
    if (kept >= kProgNameLen) keyAscii = 0;  // the box holds 16 characters at most
}

void FrmStore::Text1_Change() {
    const std::string& text = Text1.Text();
    if (text.empty()) return;
    // Catches pasted text; a character further on without a code is stored as "?".
    if (!DeviceByte(TextChars(text).front())) {
        RefuseName();
        return;
    }
    if (TextChars(text).size() > kProgNameLen) Text1.SetText(FirstChars(text, kProgNameLen));
}

void FrmStore::StoreProgram(int16_t prog, const std::string& name) {
    Shared& s = s_;
    const std::size_t slot = slot_;
    const auto dev = static_cast<int16_t>(slot);
    const bool is860R = TypeOf(s, static_cast<int64_t>(slot)).Is860R;
    const std::span<uint8_t> dsp = is860R ? std::span<uint8_t>(s.Slots[slot].ParamImage860R.Dsp)
                                          : std::span<uint8_t>(s.Slots[slot].ParamImageStd.Dsp);
    const int16_t nameAt = is860R ? ProgNameByte860R : ProgNameByteStd;
    const int16_t progAt = is860R ? ProgNumByte860R : ProgNumByteStd;
    const int16_t block4At = progAt - 3;
    const std::span<uint8_t> nameField = dsp.subspan(static_cast<std::size_t>(nameAt), kProgNameLen);
    uint8_t& progByte = dsp[static_cast<std::size_t>(progAt)];
    const std::vector<uint8_t> oldName(nameField.begin(), nameField.end());
    const uint8_t oldProg = progByte;

    // One byte per character, blank-padded or cut to 16.
    std::string bytes = DeviceBytes(name);
    bytes.resize(kProgNameLen, ' ');
    std::copy(bytes.begin(), bytes.end(), nameField.begin());
    ProgressBar1.SetValue(0);
    ProgressBar1.SetVisible(true);
    ProgressBar1.SetMax(10);
    progByte = static_cast<uint8_t>(prog);
    const auto b = [&](int k) { return dsp[static_cast<std::size_t>(block4At + k)]; };
    const Request steps[] = {req::WriteImageBlock(nameAt, nameField), req::WriteImage4(block4At, {b(0), b(1), b(2), b(3)}),
                             req::StoreProgram(static_cast<uint8_t>(prog))};
    int done = 0;
    for (const Request& q : steps) {
        const SendResult r = SendCommand(s, dev, q);
        if (!Delivered(r)) {
            // An editor that stays open keeps showing what the device's working memory holds: the
            // name and number go back where their write did not reach it.
            if (!EditorLost(s, r)) {
                if (done == 0) std::copy(oldName.begin(), oldName.end(), nameField.begin());
                if (done <= 1) progByte = oldProg;
            }
            return;
        }
        ++done;
        ProgressBar1.SetValue(ProgressBar1.Value() + 1);
    }

    DevRec& d = s.Slots[slot].DevData;
    d.ProgName[static_cast<std::size_t>(prog)] = NameText(std::span<const uint8_t>(
        reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    d.ProgState[static_cast<std::size_t>(prog)] = prog;
    d.CurProgName = d.ProgName[static_cast<std::size_t>(prog)];
    ShowProgramLoaded(s, slot_, prog);
    ProgressBar1.SetVisible(false);
}

}  // namespace sonvela
