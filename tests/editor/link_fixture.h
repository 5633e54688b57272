#pragma once
// A type-0 editor on the simulated device, as the channel page's tests have it, with the link
// boxes ticked through their sender and an editor that really closes when the device is lost.

#include <vector>

#include "channel_fixture.h"
#include "edit_acts.h"
#include "curves/curve_store.h"
#include "editor/device_wide_view.h"

namespace sonvela::testing_support {

// The windows of the program as far as a lost device goes: the message, and the editor closed.
struct ClosingWindows : RecordingWindows {
    explicit ClosingWindows(EditorsStd& editors) : editors_(editors) {}
    void CloseEditor(SlotId slot) override {
        RecordingWindows::CloseEditor(slot);
        editors_.Close(slot);
    }
    EditorsStd& editors_;
};

class LinkFixture : public ChannelFixture {
protected:
    void SetUp() override {
        ChannelFixture::SetUp();
        S().Windows = &closing_;
    }

    // Ticks "InL && InR" and the given outputs as the user does, then forgets the frames.
    void Tick(bool inputs, const std::vector<int16_t>& outputs) {
        F().CheckLinkIn.SetValue(inputs ? 1 : 0);
        for (int16_t k = 2; k <= 4; ++k) F().CheckLinkOut[k].SetValue(0);
        for (int16_t k : outputs) F().CheckLinkOut[k].SetValue(1);
        EXPECT_TRUE(testing_support::SendLinkBoxes(F()).Applied());
        ClearSent();
    }

    // Writes a control as code does: its handlers do not run.
    template <class Write>
    void Quietly(Write write) {
        write();
    }

    // The channels (p1) of the frames sent, and their codes.
    std::vector<int> Channels() const {
        std::vector<int> out;
        for (const Bytes& f : Sent()) out.push_back(f[4]);
        return out;
    }
    std::vector<int> Codes() const {
        std::vector<int> out;
        for (const Bytes& f : Sent()) out.push_back(f[3]);
        return out;
    }

    // The device answers the next `n` requests, then drops the link.
    void LoseDeviceAfter(std::size_t n) { sim_->FallSilentAfter(n, devsim::Failure::DropConnection); }

    Bytes ImageBytes(std::size_t at, std::size_t n) {
        return Bytes(Img().Dsp.begin() + static_cast<long>(at), Img().Dsp.begin() + static_cast<long>(at + n));
    }
    Curve ChanCurve(int16_t ch) { return ::sonvela::ChanCurve(S(), kSlot, *ChannelId::Of(ch)); }

    ClosingWindows closing_{editors_};
};

}  // namespace sonvela::testing_support
