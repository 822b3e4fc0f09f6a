/*
 * Keeps the View menu in step with the player and carries the menu's commands and viewpoint keys
 * to it. State flows one way: ReadState asks the player, ShowState writes the answer into the menu
 * bar, and RefreshMenu joins the two after a command, when the View menu opens and once a load has
 * ended. A new player first empties the menu and starts a poll timer, which runs until the scene
 * is no longer loading. Commands do not change check marks themselves; they ask the player, then
 * read back what it says.
 */
#include "view_commands.h"

#include "command_ids.h"
#include "string_table.h"

#include "platform/com/wide_text.h"

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/menu.h>

#include <algorithm>

namespace pelorinpr {
namespace {

// The View menu's own commands, each with what it asks of the player.
constexpr int kPlainCommands[] = {ID_VIEW_AUTHORED, ID_VIEW_SHOW_ALL, ID_VIEW_STRAIGHTEN,
                                  ID_VIEW_HEADLIGHT, ID_VIEW_PAUSE,   ID_VIEW_COPY_VIEWPOINT};

// Takes over the BSTR: it is freed here, so the caller must not use or free it afterwards.
std::string Text(com::BSTR text) {
    std::string utf8 = com::Utf8FromBstr(text);
    com::SysFreeString(text);
    return utf8;
}

// Anything but VARIANT_FALSE counts as on, so the test does not depend on the exact value of
// VARIANT_TRUE.
bool IsOn(com::VARIANT_BOOL value) { return value != com::VARIANT_FALSE; }

// Whether a key pressed with the focus on `focus` is the frame's to take:
// the view and the player in it have no use for Home and End of their own,
// another control (the problems list) has.
bool TakesViewKeys(wxFrame& frame, CPlayerHostView& view, wxWindow* focus) {
    if (focus == nullptr || focus == &frame) return true;
    // The player's own window may lie deeper than the view, so the parents are walked up until the
    // view is met or none is left.
    for (wxWindow* window = focus; window != nullptr; window = window->GetParent()) {
        if (window == &view) return true;
    }
    return false;
}

}  // namespace

CViewCommands::CViewCommands(wxFrame& frame, CPlayerHostView& view)
    : m_frame(frame), m_view(view), m_pollTimer(this) {
    // Bind takes the last id as part of the range, hence the - 1; OnViewpoint turns the id back
    // into an index by subtracting the first.
    m_frame.Bind(wxEVT_MENU, &CViewCommands::OnViewpoint, this, kWxViewpointFirst,
                 kWxViewpointFirst + kMaxViewpointItems - 1);
    m_frame.Bind(wxEVT_MENU, &CViewCommands::OnNavigation, this, kWxNavigationFirst,
                 kWxNavigationFirst + kNavigationItems - 1);
    for (const int id : kPlainCommands) m_frame.Bind(wxEVT_MENU, &CViewCommands::OnCommand, this, WxId(id));
    m_frame.Bind(wxEVT_CHAR_HOOK, &CViewCommands::OnCharHook, this);
    m_frame.Bind(wxEVT_MENU_OPEN, &CViewCommands::OnMenuOpen, this);
    Bind(wxEVT_TIMER, &CViewCommands::OnPollTimer, this);
    // Called for a new player: the entries of the former scene go at once, and the poll timer
    // fills the menu when loading is over.
    m_view.AddPlayerListener([this](player::IX3DBrowser&) {
        ShowState({});
        m_pollTimer.Start(VIEW_MENU_POLL_MS);
    });
    ShowState({});
}

// wxWidgets finds a binding by its event, handler and ids, so each Unbind has to repeat its Bind
// in the constructor exactly; change the two together.
CViewCommands::~CViewCommands() {
    m_pollTimer.Stop();
    m_frame.Unbind(wxEVT_MENU, &CViewCommands::OnViewpoint, this, kWxViewpointFirst,
                   kWxViewpointFirst + kMaxViewpointItems - 1);
    m_frame.Unbind(wxEVT_MENU, &CViewCommands::OnNavigation, this, kWxNavigationFirst,
                   kWxNavigationFirst + kNavigationItems - 1);
    for (const int id : kPlainCommands) m_frame.Unbind(wxEVT_MENU, &CViewCommands::OnCommand, this, WxId(id));
    m_frame.Unbind(wxEVT_CHAR_HOOK, &CViewCommands::OnCharHook, this);
    m_frame.Unbind(wxEVT_MENU_OPEN, &CViewCommands::OnMenuOpen, this);
}

// The interface is obtained from the call, so call must stay declared before views in the class.
CViewCommands::HeldViews::HeldViews(CPlayerHostView& view)
    : call(view.Browser().Begin()), views(call.As<player::IX3DViews>()) {}

// Without a player, or when the count cannot be had, the default state is returned, with shown
// still false. Later questions may fail one by one; each then leaves its own field at the default.
ViewMenuState CViewCommands::ReadState() const {
    ViewMenuState state;
    const HeldViews views(m_view);
    com::LONG count = 0;
    if (!views || com::FAILED(views->GetViewpointCount(&count))) return state;
    state.shown = true;
    for (com::LONG i = 0; i < std::min<com::LONG>(count, kMaxViewpointItems); ++i) {
        com::BSTR name = nullptr;
        com::BSTR description = nullptr;
        // Stops instead of skipping: the position in the list must stay the player's index, as the
        // menu id is made from it.
        if (com::FAILED(views->GetViewpoint(i, &name, &description))) break;
        state.viewpoints.push_back(ViewpointMenuText({Text(name), Text(description)}, static_cast<int>(i)));
    }
    // A bound index beyond the listed items, or -1, matches no entry in ShowState, so nothing is
    // checked.
    com::LONG bound = -1;
    if (com::SUCCEEDED(views->GetBoundViewpoint(&bound))) state.bound = static_cast<int>(bound);
    com::BSTR allowed = nullptr;
    com::BSTR current = nullptr;
    if (com::SUCCEEDED(views->GetNavigationTypes(&allowed, &current))) {
        const std::string allowedText = Text(allowed);
        state.navigation = ReadNavigationChoice(allowedText, Text(current));
    }
    com::VARIANT_BOOL on = com::VARIANT_FALSE;
    if (com::SUCCEEDED(views->GetHeadlight(&on))) state.headlight = IsOn(on);
    if (com::SUCCEEDED(views->GetPaused(&on))) state.paused = IsOn(on);
    return state;
}

// Makes no calls into the player. The two submenus may be absent from the bar, but the plain
// commands are enabled and checked without a look whether they are there.
void CViewCommands::ShowState(const ViewMenuState& state) {
    wxMenuBar* bar = m_frame.GetMenuBar();
    if (bar == nullptr) return;
    if (wxMenuItem* viewpoints = bar->FindItem(kViewpointsMenuId); viewpoints != nullptr) {
        // The list is rebuilt from nothing each time, since the number and names of the viewpoints
        // may differ between scenes.
        wxMenu* menu = viewpoints->GetSubMenu();
        while (menu->GetMenuItemCount() > 0) menu->Destroy(menu->FindItemByPosition(0));
        for (std::size_t i = 0; i < state.viewpoints.size(); ++i) {
            const int id = kWxViewpointFirst + static_cast<int>(i);
            menu->AppendCheckItem(id, wxString::FromUTF8(state.viewpoints[i]));
            // With bound at 2, the third entry, id kWxViewpointFirst + 2, is the one checked.
            menu->Check(id, static_cast<int>(i) == state.bound);
        }
        viewpoints->Enable(!state.viewpoints.empty());
    }
    if (wxMenuItem* navigation = bar->FindItem(kNavigationMenuId); navigation != nullptr) {
        navigation->Enable(state.shown);
        for (int i = 0; i < kNavigationItems; ++i) {
            bar->Enable(kWxNavigationFirst + i, state.navigation.allowed[static_cast<std::size_t>(i)]);
        }
        // A negative current means none of the items applies; the check marks then stay as they
        // were.
        if (state.navigation.current >= 0) bar->Check(kWxNavigationFirst + state.navigation.current, true);
    }
    for (const int id : kPlainCommands) bar->Enable(WxId(id), state.shown);
    bar->Check(WxId(ID_VIEW_HEADLIGHT), state.headlight);
    bar->Check(WxId(ID_VIEW_PAUSE), state.paused);
}

void CViewCommands::RefreshMenu() {
    // Each call waits in the event loop, where the menu may open again, and
    // where a frame already closed would be deleted under the calls.
    if (m_refreshing || wxTheApp == nullptr || wxTheApp->IsScheduledForDestruction(&m_frame)) return;
    // Covers only the reading, the part that waits in the event loop. A refresh asked for
    // meanwhile is dropped, not queued.
    m_refreshing = true;
    const ViewMenuState state = ReadState();
    m_refreshing = false;
    ShowState(state);
}

void CViewCommands::OnViewpoint(wxCommandEvent& event) {
    // The result is not looked at: the refresh that follows checks whichever viewpoint the player
    // then says is bound.
    if (const HeldViews views{m_view}) views->BindViewpoint(event.GetId() - kWxViewpointFirst, com::VARIANT_TRUE);
    RefreshMenu();
}

void CViewCommands::OnNavigation(wxCommandEvent& event) {
    // The item's offset in the id range is its index in kNavigationTypes, so the menu items must
    // keep the order of that table. The bound id range keeps the index below kNavigationItems.
    const std::string_view type = kNavigationTypes[static_cast<std::size_t>(event.GetId() - kWxNavigationFirst)];
    if (const HeldViews views{m_view}) views->SetNavigationType(com::WideFromUtf8(type).c_str());
    RefreshMenu();
}

void CViewCommands::OnCommand(wxCommandEvent& event) {
    const HeldViews views(m_view);
    const int id = event.GetId();
    if (!views) {
        // Only the copy tells that there is no scene; the other commands just refresh the menu,
        // which disables them.
        if (id == WxId(ID_VIEW_COPY_VIEWPOINT)) m_frame.SetStatusText(kStatusViewNotCopiedNoScene);
        return RefreshMenu();
    }
    if (id == WxId(ID_VIEW_AUTHORED)) {
        views->ReturnToAuthoredView();
    } else if (id == WxId(ID_VIEW_SHOW_ALL)) {
        views->ShowAll();
    } else if (id == WxId(ID_VIEW_STRAIGHTEN)) {
        views->StraightenHorizon();
    } else if (id == WxId(ID_VIEW_HEADLIGHT)) {
        // Turned over from what the player says, as another program's
        // command carries no check state.
        com::VARIANT_BOOL on = com::VARIANT_FALSE;
        // If the present state cannot be read, nothing is set, as there is nothing to turn over.
        // Pause works the same way.
        if (com::SUCCEEDED(views->GetHeadlight(&on))) views->SetHeadlight(IsOn(on) ? com::VARIANT_FALSE : com::VARIANT_TRUE);
    } else if (id == WxId(ID_VIEW_PAUSE)) {
        com::VARIANT_BOOL paused = com::VARIANT_FALSE;
        if (com::SUCCEEDED(views->GetPaused(&paused))) views->SetPaused(IsOn(paused) ? com::VARIANT_FALSE : com::VARIANT_TRUE);
    } else if (id == WxId(ID_VIEW_COPY_VIEWPOINT)) {
        CopyViewAsViewpoint(*views.Get());
    }
    RefreshMenu();
}

void CViewCommands::CopyViewAsViewpoint(player::IX3DViews& views) {
    com::BSTR text = nullptr;
    if (com::FAILED(views.GetViewAsViewpoint(&text))) {
        // The load state tells the two causes apart: a scene is shown but gave no viewpoint, or
        // there is no scene to copy from.
        const bool shown = m_view.Browser().Begin().LoadState() == player::LoadState::Shown;
        m_frame.SetStatusText(shown ? kStatusViewNotCopiedNoAnswer : kStatusViewNotCopiedNoScene);
        return;
    }
    const std::string viewpoint = Text(text);
    if (!wxTheClipboard->Open()) return m_frame.SetStatusText(kStatusViewNotCopiedClipboard);
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(viewpoint)));
    wxTheClipboard->Close();
    m_frame.SetStatusText(kStatusViewCopied);
}

void CViewCommands::OnCharHook(wxKeyEvent& event) {
    // Passed on by default, so that keys not handled here still reach the focused control; step
    // takes this back for its four keys.
    event.Skip();
    if (event.GetModifiers() != wxMOD_NONE || !TakesViewKeys(m_frame, m_view, wxWindow::FindFocus())) return;
    const auto step = [&](com::HRESULT (player::IX3DViews::*bind)()) {
        // The key is used up even when no player answers.
        event.Skip(false);
        if (const HeldViews views{m_view}) (views.Get()->*bind)();
        RefreshMenu();
    };
    switch (event.GetKeyCode()) {
        case WXK_HOME: return step(&player::IX3DViews::BindFirstViewpoint);
        case WXK_END: return step(&player::IX3DViews::BindLastViewpoint);
        case WXK_PAGEUP: return step(&player::IX3DViews::BindPreviousViewpoint);
        case WXK_PAGEDOWN: return step(&player::IX3DViews::BindNextViewpoint);
        default: return;
    }
}

void CViewCommands::OnMenuOpen(wxMenuEvent& event) {
    event.Skip();
    wxMenuBar* bar = m_frame.GetMenuBar();
    const int view = bar == nullptr ? wxNOT_FOUND : bar->FindMenu(kViewMenu);
    // Other menus send this event too; only the View menu is worth the calls into the player.
    if (view != wxNOT_FOUND && event.GetMenu() == bar->GetMenu(static_cast<std::size_t>(view))) RefreshMenu();
}

void CViewCommands::OnPollTimer(wxTimerEvent&) {
    // An empty load state is not equal to Loading, so the timer stops then as well, and the
    // refresh shows whatever can be read.
    if (m_view.Browser().Begin().LoadState() == player::LoadState::Loading) return;
    m_pollTimer.Stop();
    RefreshMenu();
}

}  // namespace pelorinpr
