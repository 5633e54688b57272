#include "commands/channel_copy.h"

#include <array>

#include "commands/channel_page.h"
#include "commands/copy_support.h"
#include "commands/delay.h"
#include "commands/gain.h"
#include "commands/output_senders.h"
#include "commands/polarity_mute.h"
#include "commands/sender_support.h"
#include "curves/curves.h"
#include "link/commands.h"
#include "link/transaction.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

size_t At(int16_t i) { return static_cast<size_t>(i); }

constexpr int16_t kFirstOutput = 2;

class ChannelCopy {
public:
    ChannelCopy(Shared& s, FrmNorvik& f, int16_t src, int16_t dst, bool outputs)
        : s_(s), f_(f), d_(CurDevRec(s)), dsp_(CurImageStd(s).Dsp), src_(src), dst_(dst), outputs_(outputs) {}

    void Run() {
        {
            // Nothing is sent until the device makes the same copy on one command.
            FlagGuard<int16_t> busy(s_.EditorBusy, kTrue, kFalse);
            CopyImage();
            TakeOverControls();
        }
        const int16_t tab = s_.CurTab[At(s_.CurDevice)];
        if (tab == dst_) {
            // The page's senders transmit now: the device gets them before the copy command.
            ShowChannelPage(s_);
            if (ExchangeLost(s_)) return;
        }
        const bool sameKindOnView = outputs_ ? (tab >= kFirstOutput && tab <= 4) : (tab >= 0 && tab < kFirstOutput);
        if (sameKindOnView) RedrawChannelResp(s_, tab);
        SendCommand(s_, s_.CurDevice, CmdCopyChannel, outputs_ ? 1 : 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(src_),
                    static_cast<uint8_t>(dst_));
    }

private:
    void Bytes(int16_t from, int16_t to, int n) { CopyImageBytes(dsp_, from, to, n); }
    // The destination's bit of a per-channel bit byte.
    void Bit(int16_t at, int16_t flag) { PutChannelBit(dsp_[At(at)], dst_, flag); }

    void CopyImage() {
        if (!outputs_) Bytes(InBaseStd[At(src_)], InBaseStd[At(dst_)], 4);
        d_.DynFlag[At(dst_)] = d_.DynFlag[At(src_)];
        Bit(DynBypassByteStd, d_.DynFlag[At(dst_)]);
        if (outputs_)
            Bytes(LimOfsStd[At(src_)], LimOfsStd[At(dst_)], 3);
        else
            Bytes(CmpOfsStd[At(src_)], CmpOfsStd[At(dst_)], 6);
        d_.ChanEqBypass[At(dst_)] = d_.ChanEqBypass[At(src_)];
        Bit(EqBypassByteStd, d_.ChanEqBypass[At(dst_)]);
        Bytes(BandBypassOfsStd[At(src_)], BandBypassOfsStd[At(dst_)], 2);

        for (int16_t k = 0; k <= EqBandLastStd[At(dst_)]; ++k) {
            const auto bd = static_cast<int16_t>(EqBandBaseStd[At(dst_)] + k);
            CopyEqBandStd(dsp_, d_, static_cast<int16_t>(EqBandBaseStd[At(src_)] + k), bd);
            FlagGuard<int16_t> skip(s_.SkipCurveDraw, 1, 0);
            UpdateBandResp(s_, bd);
        }

        if (!outputs_) return;
        for (int16_t f = 0; f < 2; ++f) {  // high-pass first
            const auto ks = At(static_cast<int16_t>(2 * (src_ - kFirstOutput) + f));
            const auto kd = At(static_cast<int16_t>(2 * (dst_ - kFirstOutput) + f));
            d_.XoverFreq[kd] = d_.XoverFreq[ks];
            d_.XoverSlope[kd] = d_.XoverSlope[ks];
            Bytes(XoverOfsStd[ks], XoverOfsStd[kd], 3);
            FlagGuard<int16_t> skip(s_.SkipCurveDraw, 1, 0);
            UpdateXoverResp(s_, static_cast<int16_t>(kd));
        }
    }

    // The settings held in controls, written quietly (no handler runs, so nothing spreads to the
    // channels linked to the destination), then rebuilt into the image by their senders.
    template <class Write>
    void Quietly(Write write) {
        FlagGuard<int16_t> quiet(s_.UiUpdating, kTrue, kFalse);
        write();
    }

    void TakeOverControls() {
        Quietly([&] {
            f_.UpDown2[dst_].SetValue(f_.UpDown2[src_].Value());
            f_.UpDown1[dst_].SetValue(f_.UpDown1[src_].Value());
        });
        SendDelay(s_, dst_);
        Quietly([&] { f_.Slider1[dst_].SetValue(f_.Slider1[src_].Value()); });
        SendGain(s_, dst_);
        Quietly([&] {
            d_.Polarity[At(dst_)] = d_.Polarity[At(src_)];
            f_.Check2[dst_].SetValue(f_.Check2[src_].Value());
        });
        SendPolarity(s_, dst_);
        if (outputs_) {
            Quietly([&] {
                const auto from = static_cast<int16_t>(src_ - kFirstOutput);
                const auto to = static_cast<int16_t>(dst_ - kFirstOutput);
                f_.ComboVoltage[to].SetListIndex(f_.ComboVoltage[from].ListIndex());
            });
            SendSpeakerDrive(s_);
        }
        d_.Mute[At(dst_)] = d_.Mute[At(src_)];
        SendMute(s_, dst_);
    }

    Shared& s_;
    FrmNorvik& f_;
    DevRec& d_;
    std::array<uint8_t, kDspStdSize>& dsp_;
    int16_t src_;
    int16_t dst_;
    bool outputs_;
};

bool InRange(int16_t ch, int16_t first, int16_t last) { return ch >= first && ch <= last; }

void CopyChannelStd(Shared& s, int16_t src, int16_t dst, bool outputs) {
    const int16_t first = outputs ? kFirstOutput : 0;
    const int16_t last = outputs ? 4 : kFirstOutput - 1;
    if (!InRange(src, first, last) || !InRange(dst, first, last)) return;
    FrmNorvik* f = FindEditorStd(s);
    if (f == nullptr || !f->Loaded()) return;
    ChannelCopy(s, *f, src, dst, outputs).Run();
}

}  // namespace

void CopyInputChannel(Shared& s, int16_t src, int16_t dst) {
    DispatchCopy(s, CopyInputChannel860R, CopyInputChannelStd, src, dst);
}

void CopyOutputChannel(Shared& s, int16_t src, int16_t dst) {
    DispatchCopy(s, CopyOutputChannel860R, CopyOutputChannelStd, src, dst);
}

void CopyInputChannelStd(Shared& s, int16_t src, int16_t dst) { CopyChannelStd(s, src, dst, false); }

void CopyOutputChannelStd(Shared& s, int16_t src, int16_t dst) { CopyChannelStd(s, src, dst, true); }

}  // namespace sonvela
