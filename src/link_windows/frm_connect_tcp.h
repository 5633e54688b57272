#pragma once
// TCP/IP discovery. FrmConnectTCP scans the address (or range) of init.cfg on the device port with
// its own TCP object TCP1, checks that each answering address is a device of this family, identifies
// it and reads its name, one slot per device from slot 0 on (at most 33: later addresses are not
// contacted), and hands over to the device list; when nothing answers, the user may go on in demo
// mode. TCP1's connections close with the window; the device list makes its own.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "link/asks.h"
#include "link/exchange.h"
#include "link_windows/discovery.h"
#include "ui/ui.h"

namespace sonvela {

namespace transport {
class TcpLink;
}

class FrmConnectTCP : public ui::Form {
public:
    FrmConnectTCP(ui::Runtime& rt, Shared& s, const DiscoveryHooks& hooks);
    ~FrmConnectTCP() override;

    ui::Image SearchPicture{*this, "Image1"};
    ui::Label StatusLabel{*this, "Label1"};
    ui::Image ImgCancel{*this, "ImgCancel"};
    ui::Label LblCancel{*this, "LblCancel"};
    ui::Timer SearchDelayTimer{*this, "Timer1"};

    void Form_Load();
    void SearchDelayTimer_Timer();
    void LblCancel_Click();
    void TCP1_ScanResponse(const std::vector<std::string>& found);
    // True when a device of this family answered the probe on connection `index` to `address`.
    bool CheckTcpIp(const std::string& address, int16_t index);
    // One exchange on TCP1's connection `index` without any gate, LinkIdle or off-line handling, the
    // request asked as on discovery's own line (ask::OnScanLine): a missing reply, or a frame that
    // could not be sent, is a plain failure.
    template <class Decoded>
    Answer<Decoded> TxTmpCheckTcpIp(int16_t index, const Ask<Decoded>& ask) {
        transport::DeviceLink* line = Connection(index);
        if (!line) return {{ExchangeOutcome::Refused, {}}};
        return Exchange(*line, {}, ask::OnScanLine(ask));
    }

    // The addresses a scan of InitCfg covers, octets kept within 0..255.
    static std::vector<std::string> ScanList(const Shared& s);

    transport::TcpLink* TCP1() const { return tcp1_.get(); }

protected:
    void Design() override;

private:
    void DemoQuestion(const char* text);
    void AddDevice(const std::string& address, SlotId slot);
    void Finish(ConnectOutcome outcome);
    transport::DeviceLink* Connection(int16_t index) const;

    Shared& s_;
    const DiscoveryHooks& hooks_;
    std::unique_ptr<transport::TcpLink> tcp1_;
    std::string host_;
};

}  // namespace sonvela
