#pragma once
// A command endpoint served by the GUI's event loop: commands reach the
// handler on the GUI thread, between the other events, with no thread of ours.

#include "platform/command_endpoint_server.h"

#include <wx/evtloopsrc.h>

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class WxCommandEndpoint : private wxEventLoopSourceHandler {
public:
    // Null with a reason in `error` when the endpoint cannot be opened.
    static std::unique_ptr<WxCommandEndpoint> Open(std::uint32_t tag, CommandEndpointServer::Handler handler,
                                                   std::string& error);
    ~WxCommandEndpoint() override;
    WxCommandEndpoint(const WxCommandEndpoint&) = delete;
    WxCommandEndpoint& operator=(const WxCommandEndpoint&) = delete;

    const std::filesystem::path& Path() const { return m_server->Path(); }

private:
    WxCommandEndpoint(std::unique_ptr<CommandEndpointServer> server, CommandEndpointServer::Handler handler);
    void OnReadWaiting() override;
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}

    std::unique_ptr<CommandEndpointServer> m_server;
    CommandEndpointServer::Handler m_handler;
    wxEventLoopSource* m_source = nullptr;
};

}  // namespace platform
