/*
 * Connects the player's picking to the status bar and the console. Each new player gets a fresh
 * sink and the current pick mode, and a pick comes back through that sink to Show. The sink is
 * counted by reference and may outlive its use here, so it is disconnected before our reference is
 * released.
 */
#include "pick_commands.h"

#include "command_ids.h"

#include "platform/com/com_ptr.h"

#include <wx/menu.h>

namespace pelorinpr {
namespace {

com::VARIANT_BOOL Flag(bool on) { return on ? com::VARIANT_TRUE : com::VARIANT_FALSE; }

}  // namespace

CPickCommands::CPickCommands(wxFrame& frame, CPlayerHostView& view, CProblemsConsole& console)
    : m_frame(frame), m_view(view), m_console(console) {
    m_frame.Bind(wxEVT_MENU, &CPickCommands::OnToggle, this, WxId(ID_VIEW_PICK_MODE));
    m_view.AddPlayerListener([this](player::IX3DBrowser& browser) { OnNewPlayer(browser); });
}

CPickCommands::~CPickCommands() {
    m_frame.Unbind(wxEVT_MENU, &CPickCommands::OnToggle, this, WxId(ID_VIEW_PICK_MODE));
    // Release alone would not do: a player still holding the sink could call back into this object
    // after it is gone.
    if (m_sink != nullptr) {
        m_sink->Disconnect();
        m_sink->Release();
    }
}

void CPickCommands::OnToggle(wxCommandEvent&) {
    m_pickMode = !m_pickMode;
    if (wxMenuBar* menu = m_frame.GetMenuBar()) menu->Check(WxId(ID_VIEW_PICK_MODE), m_pickMode);
    const CBrowserHolder::Call call = m_view.Browser().Begin();
    // Where no picking interface is given, only m_pickMode changes, and OnNewPlayer passes it to
    // the next player.
    if (const auto picking = call.As<player::IX3DPicking>()) picking->SetPicking(Flag(m_pickMode));
}

void CPickCommands::OnNewPlayer(player::IX3DBrowser& browser) {
    // The player before this one may still hold the old sink a moment.
    if (m_sink != nullptr) {
        m_sink->Disconnect();
        m_sink->Release();
        m_sink = nullptr;
    }
    com::ComPtr<player::IX3DPicking> picking;
    if (com::FAILED(browser.QueryInterface(player::IX3DPicking::kIid, picking.ReceiveVoid())) || !picking) return;
    m_sink = new CPickSink([this](PickedShape pick) { Show(pick); });
    picking->SetPickSink(m_sink);
    picking->SetPicking(Flag(m_pickMode));
}

void CPickCommands::Show(const PickedShape& pick) {
    // An empty type name means the click met no shape: the console gets no row, but the status bar
    // still says so.
    if (!pick.typeName.empty()) {
        m_console.Take({player::kProblemInfo, pick.file, pick.line, pick.column, PickRowText(pick)});
    }
    m_frame.SetStatusText(wxString::FromUTF8(PickStatusText(pick)));
}

}  // namespace pelorinpr
