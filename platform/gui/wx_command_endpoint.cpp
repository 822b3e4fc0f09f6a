/*
 * Hands commands from a CommandEndpointServer to a handler through the wx event loop. When the
 * server's descriptor turns readable, OnReadWaiting lets the server work and posts a delivery
 * event. DeliverNext takes one command per event and posts the next delivery while more wait;
 * m_deliveryPosted keeps at most one of them pending.
 */
#include "wx_command_endpoint.h"

#include <wx/evtloop.h>

namespace platform {

std::unique_ptr<WxCommandEndpoint> WxCommandEndpoint::Open(std::uint32_t tag, Handler handler, std::string& error) {
    auto server = CommandEndpointServer::Open(tag, error);
    if (!server) return nullptr;
    std::unique_ptr<WxCommandEndpoint> endpoint(new WxCommandEndpoint(std::move(server), std::move(handler)));
    endpoint->m_source =
        wxEventLoopBase::AddSourceForFD(endpoint->m_server->WaitableFd(), endpoint.get(), wxEVENT_SOURCE_INPUT);
    if (endpoint->m_source == nullptr) {
        error = "the event loop cannot watch " + endpoint->Path().string();
        return nullptr;
    }
    return endpoint;
}

WxCommandEndpoint::WxCommandEndpoint(std::unique_ptr<CommandEndpointServer> server, Handler handler)
    : m_server(std::move(server)), m_handler(std::move(handler)) {}

WxCommandEndpoint::~WxCommandEndpoint() { delete m_source; }

void WxCommandEndpoint::OnReadWaiting() {
    m_server->Service();
    PostDelivery();
}

void WxCommandEndpoint::PostDelivery() {
    if (m_deliveryPosted || m_server->QueuedCommands() == 0) return;
    m_deliveryPosted = true;
    m_delivery.CallAfter([this] { DeliverNext(); });
}

void WxCommandEndpoint::DeliverNext() {
    m_deliveryPosted = false;
    const auto pair = m_server->TakeCommand();
    if (!pair) return;
    // Must come before the handler call: the handler may destroy this object, and no member may be
    // touched after that.
    PostDelivery();
    // A copy, so the handler may end this endpoint.
    const Handler handler = m_handler;
    handler(*pair);
}

}  // namespace platform
