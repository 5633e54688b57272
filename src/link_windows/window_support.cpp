/*
 * Builds the TCP object a connection window owns and hands it over only once its connections are
 * initialised.
 */
#include "link_windows/window_support.h"

#include <functional>
#include <utility>

#include "transport/tcp_link.h"

namespace sonvela {

std::unique_ptr<transport::TcpLink> CreateWindowTcp(ui::Form& owner, transport::WaitSetting& wait,
                                                    const transport::TcpSetting& setting) {
    auto tcp = std::make_unique<transport::TcpLink>(wait, setting);
    ui::Runtime& rt = owner.Rt();
    // The poster keeps a reference to the runtime, so the runtime must outlive the returned
    // object.
    tcp->SetPoster([&rt](std::function<void()> fn) { rt.Post(std::move(fn)); });
    if (tcp->TcpInit(kWindowConnections) != 0) {
        rt.MsgBox(kTcpInitFailedText, ui::MsgButtons::OK, ui::MsgIcon::Critical, kTcpInitFailedTitle, &owner);
        // Returning here destroys the object just made, so the caller must test for null.
        return nullptr;
    }
    return tcp;
}

}  // namespace sonvela
