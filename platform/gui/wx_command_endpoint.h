#pragma once
// A command endpoint served by the GUI's event loop: commands reach the
// handler on the GUI thread, between the other events, with no thread of ours.

#include "platform/command_endpoint_server.h"

#include <wx/event.h>
#include <wx/evtloopsrc.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class WxCommandEndpoint : private wxEventLoopSourceHandler {
public:
    using Handler = std::function<void(CommandPair)>;

    // Null with a reason in `error` when the endpoint cannot be opened. The
    // handler gets one command per event; it may end the endpoint.
    static std::unique_ptr<WxCommandEndpoint> Open(std::uint32_t tag, Handler handler, std::string& error);
    ~WxCommandEndpoint() override;
    WxCommandEndpoint(const WxCommandEndpoint&) = delete;
    WxCommandEndpoint& operator=(const WxCommandEndpoint&) = delete;

    const std::filesystem::path& Path() const { return m_server->Path(); }

private:
    WxCommandEndpoint(std::unique_ptr<CommandEndpointServer> server, Handler handler);
    void OnReadWaiting() override;
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}
    void PostDelivery();
    void DeliverNext();

    std::unique_ptr<CommandEndpointServer> m_server;
    Handler m_handler;
    wxEventLoopSource* m_source = nullptr;
    // Commands wait in the server's bounded queue, not among the pending
    // events, and go out one event at a time: a handler's modal loop lets the
    // rest through, and what the endpoint still holds goes with it.
    wxEvtHandler m_delivery;
    bool m_deliveryPosted = false;
};

}  // namespace platform
