#pragma once
// The sender fixture on a type-0 device, with what the channel page's tests read: the channel
// shown, the last frame, and the device's working memory beside the slot's image.

#include "sender_fixture.h"
#include "../shell/channel_numbers.h"

namespace sonvela::testing_support {

class ChannelFixture : public SenderFixture {
protected:
    void SetUp() override {
        Open(0);
        S().OfflineOnError = true;  // as the editor's load arms it
    }

    void ShowChannel(int16_t ch) { F().CurChannel = Ch(ch); }
    Bytes LastSent() const {
        const auto r = Sent();
        return r.empty() ? Bytes{} : r.back();
    }
    // Working memory of the simulated device, and the slot's image bytes that mirror it.
    Bytes DeviceWork() {
        return sim_->WithDevice([](devsim::Device& d) { return d.WorkMem(); });
    }
    Bytes ImageWork() {
        const auto& dsp = Img().Dsp;
        return Bytes(dsp.begin(), dsp.begin() + kDspStdUsed);
    }
    // Sets one byte in both.
    void PutWork(std::size_t at, uint8_t v) {
        Img().Dsp[at] = v;
        sim_->WithDevice([&](devsim::Device& d) { d.WorkMem()[at] = v; });
    }
};

}  // namespace sonvela::testing_support
