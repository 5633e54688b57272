#pragma once
// An 860R editor on the headless backend whose slot is linked over loopback TCP to a simulated
// 860R (or is a demo slot); its meter timer runs on the backend's virtual clock. A stand-in main
// window carries the meter point popup.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../commands/model_values.h"
#include "../editor/main_stand_in.h"
#include "../editor/sender_fixture.h"
#include "../editor/value_control_acts.h"
#include "devsim.h"
#include "editor/filter_type_menu.h"
#include "editor_860r/editor_860r_window.h"
#include "editor_860r/editors_860r.h"
#include "shell/factory_images.h"
#include "shell/state.h"
#include "shell/tables.h"
#include "transport/tcp_link.h"
#include "ui/headless/headless_backend.h"

namespace sonvela::testing_support {

inline constexpr int16_t k860RSlot = 4;

class Editor860RFixture : public testing::Test {
protected:
    static constexpr SlotId kSlot = *SlotId::Of(k860RSlot);

    ~Editor860RFixture() override { s_->TcpLink.reset(); }

    // `prepare` runs on the state before the window loads (lock flags, image bytes ...).
    Editor860RWindow& Open(bool linked = true, const std::function<void(Shared&)>& prepare = {}) {
        Shared& s = *s_;
        s.Windows = &windows_;
        s.DpiScale = 1.0;
        s.Slot(kSlot).DevType = 3;
        s.LinkIdle = true;
        s.Slot(kSlot).DevData.CurProgName = "Hall A";
        const auto& img = DefaultImage860R();
        std::copy(img.begin(), img.end(), s.Slot(kSlot).ParamImage860R.Dsp.begin());
        if (linked) {
            sim_ = std::make_unique<devsim::Simulator>(3);
            EXPECT_TRUE(sim_->ListenTcp("127.0.0.1", 0));
            LinkSlotOverTcp(s, kSlot, sim_->Port(), "127.0.0.2");
        } else {
            s.Session.DemoMode = true;
        }
        if (prepare) prepare(s);
        main_.Show();
        for (int16_t i = 0; i < 6; ++i) main_.ShapeEqFilter[i].SetCaption(kFilterTypeItems[static_cast<size_t>(i)]);
        main_.ShapeEqFilter.OnClick = [this](int16_t i) { ShapeEqFilter_Click(*s_, *f_, i); };
        f_ = &editors_.Form(kSlot);
        f_->Show();
        s.Slot(kSlot).LinkState.EditorOpen = true;
        if (sim_) sim_->ClearRequests();
        return *f_;
    }

    // The editor over the simulator shown on `tab` with every dynamics block and the channels' EQ
    // switched on; nothing sent yet.
    void OpenOn(int16_t tab) {
        Open(true, [](Shared& s) {
            auto& dsp = s.Slot(kSlot).ParamImage860R.Dsp;
            for (const int16_t in : InBase860R) dsp[static_cast<size_t>(in)] = 0;
            dsp[DynBypassByte860R] = 0;
            dsp[EqBypassByte860R] = 0;
        });
        if (tab != F().CurTab) rt_.UserClick(F().ImgNameTab[tab]);
        ASSERT_EQ(F().CurTab, tab);
        ClearSent();
    }
    // Replaces the text of `box` by `text` typed key by key, then Enter.
    void Type(ui::TextBox& box, const std::string& text) {
        TypeOver(rt_, box, text);
        rt_.UserKeyStroke(ui::kKeyReturn, 0, 13);
    }
    // Presses 100 twips below the thumb's top and moves so that its top would land on `top`.
    void PressAndMoveTo(ui::Image& thumb, double top) {
        rt_.UserMouseDown(thumb, ui::kLeftButton, 0, 100, 100);
        rt_.UserMouseMove(thumb, ui::kLeftButton, 0, 100, 100 + top - thumb.Top());
    }

    Shared& S() { return *s_; }
    Editor860RWindow& F() { return *f_; }
    DevRec& Dev() { return s_->Slot(kSlot).DevData; }
    Image860RRec& Img() { return s_->Slot(kSlot).ParamImage860R; }
    std::vector<Bytes> Sent() const { return sim_->Requests(); }
    void ClearSent() { sim_->ClearRequests(); }
    std::vector<uint8_t> Codes() const {
        std::vector<uint8_t> out;
        for (const Bytes& r : Sent()) out.push_back(r.size() > 3 ? r[3] : 0);
        return out;
    }
    // Selects page tab `tab` with the user's click unless it is selected already.
    void ShowTab(int16_t tab) {
        if (tab != f_->CurTab) rt_.UserClick(f_->ImgNameTab[tab]);
        ASSERT_EQ(f_->CurTab, tab);
    }
    void SetMeters(const devsim::MeterValues& m) {
        sim_->WithDevice([&](devsim::Device& d) { d.Meters() = m; });
    }
    void FirstTick() { hb_.Advance(2000); }
    void NextTick() { hb_.Advance(80); }
    int32_t Interval() { return f_->MeterTimer[kSlot.Number()].Interval(); }
    // The colours of bar `bar`, top LED first.
    std::vector<uint32_t> Bar(int16_t bar) {
        std::vector<uint32_t> out;
        for (int16_t k = 0; k < 9; ++k) out.push_back(f_->ShapeLed[static_cast<int16_t>(9 * bar + k)].BackColor());
        return out;
    }
    // Value boxes, thumbs and links as the user meets them.
    void Keys(ui::TextBox& box, const std::string& text) { TypeOver(rt_, box, text); }
    void Paste(ui::TextBox& box, const std::string& text) { PasteOver(rt_, box, text); }
    void Enter() { rt_.UserKeyStroke(ui::kKeyReturn, 0, 13); }
    void Release(ui::Image& thumb) { rt_.UserMouseUp(thumb, ui::kLeftButton, 0, 100, 100); }
    const std::vector<ui::MessageBoxRecord>& Boxes() const { return hb_.MessageBoxes(); }
    // Sets the link flags of `channels`.
    void Link(std::initializer_list<int16_t> channels) {
        for (const int16_t ch : channels) KeepChannelLinked(*s_, kSlot, ch, true);
    }

    ui::HeadlessBackend hb_;
    ui::Runtime rt_{hb_};
    std::unique_ptr<Shared> s_ = std::make_unique<Shared>();
    RecordingWindows windows_;
    MainStandIn main_{rt_, *s_};
    Editors860R editors_{rt_, *s_};
    std::unique_ptr<ProgramDialogs> dialogs_ = MakeProgramDialogOpener(rt_, *s_);  // as start-up makes them
    Editor860RWindow* f_ = nullptr;
    std::unique_ptr<devsim::Simulator> sim_;
};

}  // namespace sonvela::testing_support
