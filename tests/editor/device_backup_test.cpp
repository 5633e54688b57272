// A preset file as a backup of the device, against the simulator over loopback TCP, for both
// families: a device holding bytes outside their parameters' ranges is opened from a real read and
// saved at once (the file holds what the device holds, whichever pages were shown); a preset with
// such bytes is loaded (the device, the image, the screen and a save right after agree, each byte
// held to its row's nearest legal value).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "../commands/held_bytes.h"
#include "devsim.h"
#include "editor/editor_controls.h"
#include "editor_std/editors_std.h"
#include "editor_std/std_editor_window.h"
#include "editor_860r/editor_860r_window.h"
#include "editor_860r/editors_860r.h"
#include "link/device_data.h"
#include "shell/state.h"
#include "shell_windows/app.h"
#include "shell_windows/mdi_frm_main.h"
#include "transport/tcp_link.h"
#include "ui/headless/headless_backend.h"
#include "found_editor.h"

namespace sonvela {
namespace {

using testing_support::HeldByte;
using testing_support::HeldBytes;
namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

constexpr SlotId kSlot = *SlotId::Of(2);

// The device-data bytes a read takes from the device (0..47, and the 860R's input mixer
// 608..623), each outside its setting's range: delay unit, noise type and level, LED mode, sleep,
// and on the 860R the noise switch, the digital input, the standby mirroring and the mixer cells.
void PutDeviceData(devsim::Device& d) {
    Bytes& mem = d.DevMem();
    mem[17] = 5;
    mem[18] = 7;
    mem[32] = 9;
    mem[33] = 0xFF;
    mem[45] = 9;
    if (d.Type() != 3) return;
    mem[34] = 9;
    mem[38] = 9;
    mem[47] = 9;
    for (std::size_t i = 608; i < 624; ++i) mem[i] = 0xFF;
}

class DeviceBackup : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sonvela-backup-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        app_->Main().Show();
        S().AppFolder = dir_.string();
        S().DpiScale = 1.0;
    }
    void TearDown() override {
        EXPECT_TRUE(rt_.HandlerErrors().empty()) << rt_.HandlerErrors().front().message;
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    int Type() const { return GetParam(); }
    Shared& S() { return app_->State(); }
    std::size_t DspUsed() const { return Type() == 3 ? 512 : 352; }
    std::size_t DataAt() const { return Type() == 3 ? 513 : 353; }  // where a record's device data begins

    // A simulator of the type whose memory `plant` sets, linked to the slot and read as the device
    // list reads it; then its editor, on the level page.
    void OpenDevice(const std::function<void(devsim::Device&)>& plant) {
        sim_ = std::make_unique<devsim::Simulator>(Type());
        if (plant) sim_->WithDevice(plant);
        ASSERT_TRUE(sim_->ListenTcp("127.0.0.1", 0));
        Shared& s = S();
        s.Session.LinkMode = 1;
        s.LinkEnabled = true;
        s.LinkIdle = true;
        DeviceSlot& d = s.Slot(kSlot);
        d.DevType = static_cast<int16_t>(Type());
        LinkRec& link = d.LinkState;
        link.Connected = true;
        link.InUse = true;
        link.ViaTcp = 1;
        link.IpAddress = "127.0.0.1";
        ASSERT_EQ(s.TcpLink->TcpConnect(kSlot.Number(), "127.0.0.1", sim_->Port(), 5000), 0);
        ASSERT_TRUE(ReadDeviceData(s, kSlot));
        ui::Form& f = Type() == 3 ? static_cast<ui::Form&>(app_->Editors860().Form(kSlot))
                                  : static_cast<ui::Form&>(app_->Editors().Form(kSlot));
        f.Show();
        link.EditorOpen = true;
        ASSERT_TRUE(f.Loaded());
        c_ = test::FoundEditorControls(s, kSlot);
        ASSERT_NE(c_, nullptr);
    }

    // The toolbar's "Save" or "Load" with the file dialog answering `name` in the program folder.
    Bytes Save(const std::string& name) {
        const fs::path path = dir_ / name;
        hb_.QueueFileDialogPath(path.string());
        rt_.UserClick(c_->ImageBtn[1]);
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    void Load(const std::string& name, const Bytes& record) {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
        hb_.QueueFileDialogPath(path.string());
        rt_.UserClick(c_->ImageBtn[0]);
    }
    void ShowTab(int16_t tab) {
        rt_.UserClick(c_->Window.Array<ui::Image>("ImgNameTab")[tab]);
        ASSERT_EQ(c_->CurTab, tab);
    }
    int16_t Channels() const { return Type() == 3 ? 7 : 5; }
    int16_t FirstOutput() const { return Type() == 3 ? 4 : 2; }

    Bytes DeviceWork() { return sim_->WithDevice([](devsim::Device& d) { return d.WorkMem(); }); }
    Bytes DeviceMemory() { return sim_->WithDevice([](devsim::Device& d) { return d.DevMem(); }); }

    // The addresses where a saved record differs from the device: its working memory, and the
    // device data a read takes.
    std::vector<std::size_t> DifferFromDevice(const Bytes& file) {
        std::vector<std::size_t> differ;
        EXPECT_GE(file.size(), DataAt() + 624);
        if (file.size() < DataAt() + 624) return {0};
        const Bytes work = DeviceWork();
        for (std::size_t a = 0; a < DspUsed(); ++a) {
            if (file[a] != work[a]) differ.push_back(a);
        }
        const Bytes mem = DeviceMemory();
        const auto data = [&](std::size_t from, std::size_t to) {
            for (std::size_t a = from; a < to; ++a) {
                if (file[DataAt() + a] != mem[a]) differ.push_back(1000 + a);  // device data, marked
            }
        };
        data(0, 48);
        if (Type() == 3) data(608, 624);
        return differ;
    }

    // What the editor shows of the held bytes, page by page (the level page, the first input's,
    // the first output's), the values by hand: gain byte 255 as +12 dB, every drive list on
    // "4-8 Ohm - 70V", every channel muted, the source past the noise generator as the noise
    // generator; filter type 200 as the last type, "Notch"; a Bell's Q index 255 as the last Q,
    // 128; a band at 65535 Hz at 20000; the high-pass at 0 Hz at 20; routing 9 as "Input L+R"; the
    // 860R's cells 255 and 127 as on at 0 dB and off.
    void ExpectLevelPageShowsHeldValues() {
        EXPECT_EQ(c_->GainText[0].Text(), "12");
        for (int16_t o = 0; o < 3; ++o) EXPECT_EQ(c_->ComboVoltage[o].ListIndex(), 1) << "output " << o;
        for (int16_t ch = 0; ch < Channels(); ++ch) EXPECT_TRUE(c_->ImgMute[ch].Checked()) << "channel " << ch;
        if (Type() != 3) {
            EXPECT_TRUE(c_->Std().InputSourceOptions[2].Value());
        }
    }
    void ExpectInputPageShowsHeldValues() {
        EXPECT_EQ(c_->LblEQType[0].Caption(), "Notch");
        EXPECT_EQ(c_->TxtEqQ[1].Text(), "128");
        if (Type() != 3) {
            EXPECT_EQ(c_->TxtEqFreq[3].Text(), "20000");
        }
    }
    void ExpectOutputPageShowsHeldValues() {
        EXPECT_EQ(c_->TextHpLpF[0].Text(), "20");
        if (Type() == 3) {
            EXPECT_EQ(c_->Only860R().CheckRoutOut[0].Value(), 1);
            EXPECT_EQ(c_->Only860R().UpDownRoutOut[0].Value(), 30);
            EXPECT_EQ(c_->Only860R().CheckRoutOut[1].Value(), 0);
            EXPECT_EQ(c_->TxtEqFreq[12].Text(), "20");
        } else {
            EXPECT_EQ(c_->Std().ComboRout.ListIndex(), 2);
        }
    }

    ui::HeadlessBackend hb_;
    ui::Runtime rt_{hb_};
    std::unique_ptr<App> app_ = std::make_unique<App>(rt_);
    std::unique_ptr<devsim::Simulator> sim_;
    const EditorControls* c_ = nullptr;
    fs::path dir_;
};

std::string TypeName(const testing::TestParamInfo<int>& i) { return i.param == 3 ? "Type860R" : "Type" + std::to_string(i.param); }

// The device holds bytes no editor could have sent; opening its editor and saving at once writes
// what the device holds, and so does a save after every channel page was shown: the pages show the
// held values and leave the image alone.
TEST_P(DeviceBackup, ASaveRightAfterOpeningHoldsWhatTheDeviceHolds) {
    ASSERT_NO_FATAL_FAILURE(OpenDevice([this](devsim::Device& d) {
        for (const HeldByte& c : HeldBytes(Type())) d.WorkMem()[c.at] = c.file;
        PutDeviceData(d);
    }));
    const Bytes before = DeviceWork();

    EXPECT_EQ(DifferFromDevice(Save("opened.preset")), std::vector<std::size_t>{});
    ExpectLevelPageShowsHeldValues();
    if (Type() == 3) {
        EXPECT_TRUE(c_->OptionDigMode[1].Value());  // digital input 9: the last, "Optical"
    }

    for (int16_t tab = 0; tab < Channels(); ++tab) {
        ASSERT_NO_FATAL_FAILURE(ShowTab(tab));
        if (tab == 0) ExpectInputPageShowsHeldValues();
        if (tab == FirstOutput()) ExpectOutputPageShowsHeldValues();
    }
    ASSERT_NO_FATAL_FAILURE(ShowTab(9));
    EXPECT_EQ(DifferFromDevice(Save("looked.preset")), std::vector<std::size_t>{});
    EXPECT_EQ(DeviceWork(), before) << "nothing was sent";
}

// A preset whose bytes lie outside their parameters' ranges is loaded: every byte is held to its
// row's nearest legal value before it goes, so the device, the image, the screen and a save right
// after agree; bytes no row describes go as the file has them.
TEST_P(DeviceBackup, APresetLoadSendsEachByteHeldAndASaveRightAfterMatchesTheDevice) {
    ASSERT_NO_FATAL_FAILURE(OpenDevice({}));
    Bytes record = Save("factory.preset");
    ASSERT_EQ(record.size(), Type() == 3 ? 1363u : 1203u);
    testing_support::PutFileBytes(std::span(record).first(DspUsed()), HeldBytes(Type()));

    ASSERT_NO_FATAL_FAILURE(ShowTab(0));
    Load("odd.preset", record);
    EXPECT_NE(c_->Window.Caption().find(" - file loaded: odd.preset"), std::string::npos) << c_->Window.Caption();
    ExpectInputPageShowsHeldValues();

    const Bytes work = DeviceWork();
    const Bytes saved = Save("after.preset");
    EXPECT_EQ(DifferFromDevice(saved), std::vector<std::size_t>{});
    for (const HeldByte& c : HeldBytes(Type())) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(work[c.at], c.held) << "device";
        EXPECT_EQ(saved[c.at], c.held) << "image";
    }
    // The rest of the working memory went as the file has it.
    for (std::size_t a = 0; a < DspUsed(); ++a) {
        if (!testing_support::Listed(HeldBytes(Type()), a)) {
            EXPECT_EQ(work[a], record[a]) << "at " << a;
        }
    }
    ASSERT_NO_FATAL_FAILURE(ShowTab(9));
    ExpectLevelPageShowsHeldValues();
    ASSERT_NO_FATAL_FAILURE(ShowTab(FirstOutput()));
    ExpectOutputPageShowsHeldValues();
}

INSTANTIATE_TEST_SUITE_P(Families, DeviceBackup, testing::Values(0, 3), TypeName);

}  // namespace
}  // namespace sonvela
