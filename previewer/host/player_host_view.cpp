/*
 * Creates the player inside the view, loads the scene into it and replaces it on a reload.
 * Creation happens in the paint handler: it makes the host window, asks the control for its
 * browser, hands that to the holder, tells the listeners and loads the scene. A reload saves the
 * avatar, drops the browser, destroys the host window and asks for a repaint, which creates the
 * next player and starts the restore timer. The host window pointer and the created flag together
 * decide whether a paint creates, fits or leaves the player alone.
 */
#include "player_host_view.h"

#include "standard_error.h"

#include "platform/com/component_creation.h"
#include "platform/com/wide_text.h"

#include <wx/arrstr.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace pelorinpr {

using com::ComPtr;
using com::FAILED;

namespace {

// A COM call counts as failed when its status is negative or it gave no object.
template <class T>
bool Failed(com::HRESULT status, const ComPtr<T>& object) {
    return FAILED(status) || !object;
}

// Lines no wider than `width` where the text has spaces; paths stay whole.
wxString WrappedText(wxDC& dc, const std::string& text, int width) {
    wxString wrapped;
    wxString line;
    // The zero escape character turns off wxSplit's default backslash escape, so a backslash
    // before a space stays in the text.
    for (const wxString& word : wxSplit(wxString::FromUTF8(text), ' ', '\0')) {
        const wxString longer = line.empty() ? word : line + " " + word;
        // The test for an empty line lets a word wider than the view take a line of its own
        // instead of putting an empty line before it.
        if (!line.empty() && dc.GetTextExtent(longer).x > width) {
            wrapped += line + "\n";
            line = word;
        } else {
            line = longer;
        }
    }
    return wrapped + line;
}

}  // namespace

wxBEGIN_EVENT_TABLE(CPlayerHostView, wxWindow)
    EVT_PAINT(CPlayerHostView::OnPaint)
    EVT_TIMER(wxID_ANY, CPlayerHostView::OnTimer)
wxEND_EVENT_TABLE()

CPlayerHostView::CPlayerHostView()
    : m_browser([this](std::function<void()> action) { CallAfter(std::move(action)); }),
      m_restoreTimer(this, RESTORE_TIMER_ID) {}

CPlayerHostView::~CPlayerHostView() = default;

bool CPlayerHostView::Create(wxWindow* parent, wxWindowID id, long style) {
    if (!PreCreateWindow(style)) return false;
    if (!wxWindow::Create(parent, id, wxDefaultPosition, wxDefaultSize, style)) return false;
    // The window class: arrow cursor, the window colour for what the player
    // leaves uncovered.
    SetCursor(wxCursor(wxCURSOR_ARROW));
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    return true;
}

bool CPlayerHostView::PreCreateWindow(long& style) {
    // A sunken client edge in place of the plain border; every size change
    // repaints the whole view, so a paint follows each resize.
    style = (style & ~wxBORDER_MASK) | wxBORDER_SUNKEN | wxFULL_REPAINT_ON_RESIZE;
    return true;
}

// The view lets go of the browser while its windows still exist; only then does the base class
// take the window down.
bool CPlayerHostView::Destroy() {
    DropBrowser();
    return wxWindow::Destroy();
}

void CPlayerHostView::OnPaint(wxPaintEvent&) {
    // wxWidgets needs a paint DC in every paint handler, even when nothing is drawn.
    wxPaintDC paint(this);
    if (!m_strCreationError.empty()) {
        const wxRect text = ControlRect().Deflate(2 * CONTROL_INSET);
        paint.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
        paint.DrawLabel(WrappedText(paint, "The player could not be created: " + m_strCreationError, text.width),
                        text, wxALIGN_LEFT | wxALIGN_TOP);
    }
    // Both tests are needed. The creation waits in nested event loops where another paint can
    // arrive; by then the host window exists while the flag is still false, so that paint takes
    // neither branch and no second player is made.
    if (!m_bControlCreated && m_hWndHost == nullptr) {
        CreatePlayerControl();
        // Set after a failed creation too. ReportCreationError asks for a repaint, and without the
        // flag each such paint would try to create the player again.
        m_bControlCreated = true;
        m_bResizePending = false;
        if (m_bRestorePending) {
            // Restarting a running timer replaces it: one restore follows the
            // last re-creation.
            m_restoreTimer.Start(RESTORE_DELAY_MS);
            m_bRestorePending = false;
        }
    } else if (m_bResizePending && m_bControlCreated && m_hWndHost != nullptr) {
        FitControlToClient();
        m_bResizePending = false;
    }
}

void CPlayerHostView::OnTimer(wxTimerEvent& event) {
    if (event.GetId() == RESTORE_TIMER_ID) {
        // Sent before the timer stops, so IsRestorePending stays true until the event is out. The
        // timer repeats by default, so it has to be stopped here.
        SendAvatarEvent(true);
        m_restoreTimer.Stop();
    }
    event.Skip();
}

// A client area of 800x600 gives 790x590 at (5, 5). One narrower or lower than 10 pixels gives a
// size of 0 there, not a negative one.
wxRect CPlayerHostView::ControlRect() const {
    const wxRect client = GetClientRect();
    return wxRect(client.x + CONTROL_INSET, client.y + CONTROL_INSET,
                  std::max(client.width - 2 * CONTROL_INSET, 0), std::max(client.height - 2 * CONTROL_INSET, 0));
}

platform::HWND CPlayerHostView::CreatePlayerControl() {
    // Registers the window class that the next call names, so it has to come first.
    platform::AtlAxWinInit();
    const wxRect rect = ControlRect();
    // The host class takes the window's text as the name of the control to create, which is why
    // the ProgID stands where a title would.
    m_hWndHost = platform::CreateWindowEx(0, platform::kAxHostClassName, player::kPlayerProgId,
                                          platform::WS_CHILD | platform::WS_VISIBLE, rect.x, rect.y, rect.width,
                                          rect.height, this, 0);
    if (m_hWndHost == nullptr) {
        std::printf("No window handle for Pelorin control\n");
        ReportCreationError(com::LastCreationError());
        return nullptr;
    }
    m_strCreationError.clear();

    ComPtr<com::IUnknown> control;
    platform::AtlAxGetControl(m_hWndHost, control.Receive());
    if (!control) {
        std::printf("No Unknown interface for Pelorin control\n");
        return nullptr;
    }
    ComPtr<com::IDispatch> dispatch;
    // A control without IDispatch keeps its host window on show, but the view then holds no
    // browser and loads no scene.
    if (Failed(control.As(dispatch), dispatch)) return m_hWndHost;

    // GetIDsOfNames takes pointers to writable text, hence the local copy of the method's name.
    std::u16string method(player::kGetBrowserMethod);
    com::LPOLESTR names[] = {method.data()};
    com::DISPID getBrowser = com::DISPID_UNKNOWN;
    if (FAILED(dispatch->GetIDsOfNames(com::IID_NULL, names, 1, com::LOCALE_SYSTEM_DEFAULT, &getBrowser))) {
        std::printf("Error getting ID for getBrowser() method\n");
        return nullptr;
    }

    com::DISPPARAMS noArguments{nullptr, nullptr, 0, 0};
    com::VARIANT result;
    com::VariantInit(&result);
    com::EXCEPINFO exception{};
    const com::HRESULT invoked = dispatch->Invoke(getBrowser, com::IID_NULL, com::LOCALE_SYSTEM_DEFAULT,
                                                  com::DISPATCH_METHOD, &noArguments, &result, &exception, nullptr);
    com::ClearExcepInfo(&exception);
    if (FAILED(invoked)) {
        com::VariantClear(&result);
        std::printf("Error invoking method getBrowser()\n");
        return nullptr;
    }

    ComPtr<player::IX3DBrowser> browser;
    if (com::IUnknown* object = com::VariantObject(result)) {
        // QueryInterface gives the browser a reference of its own, so clearing the result below
        // does not take it away.
        object->QueryInterface(player::IX3DBrowser::kIid, browser.ReceiveVoid());
    }
    com::VariantClear(&result);
    m_browser.Take(std::move(browser));

    // The Call spans the listeners and the load, so a reload asked for in the meantime is put off
    // until both are over. When the control gave no browser, the Call is empty and neither
    // happens.
    if (const CBrowserHolder::Call call = m_browser.Begin()) {
        for (const auto& listener : m_playerListeners) listener(*call);
        com::BSTR path = com::SysAllocStringFromUtf8(m_strScenePath);
        call->LoadScene(path);
        com::SysFreeString(path);
    }
    return m_hWndHost;
}

// The text kept here is what OnPaint draws, and the refresh brings that paint about. A later
// creation that gets its host window clears it.
void CPlayerHostView::ReportCreationError(const std::string& reason) {
    m_strCreationError = std::string(player::kPlayerProgId) + ": " + (reason.empty() ? "unknown reason" : reason);
    TellOnStandardError("the player could not be created: " + m_strCreationError);
    Refresh();
}

void CPlayerHostView::FitControlToClient() {
    m_hWndHost->SetSize(ControlRect(), wxSIZE_ALLOW_MINUS_ONE);
}

// Walks from the browser to the scene, the node ProtoInstance1, the node in its avatarController
// field and that node's event field, then sends true to it. One Call covers the whole walk, so the
// browser stays the same from the first step to the last.
void CPlayerHostView::SendAvatarEvent(bool bRestore) {
    const CBrowserHolder::Call call = m_browser.Begin();
    if (!call) return;
    ComPtr<player::IX3DScene> scene;
    if (Failed(call->GetScene(scene.Receive()), scene)) return;
    ComPtr<player::IX3DNode> node;
    if (Failed(scene->FindNode(u"ProtoInstance1", node.Receive()), node)) return;
    ComPtr<player::IX3DField> field;
    if (Failed(node->GetField(u"avatarController", field.Receive()), field)) return;
    ComPtr<player::IX3DSFNode> nodeField;
    if (Failed(field.As(nodeField), nodeField)) return;
    ComPtr<player::IX3DNode> controller;
    if (Failed(nodeField->GetNodeValue(controller.Receive()), controller)) return;
    ComPtr<player::IX3DField> event;
    if (Failed(controller->GetField(bRestore ? u"set_restoreWR" : u"set_saveWR", event.Receive()), event)) return;
    ComPtr<player::IX3DSFBool> boolField;
    if (Failed(event.As(boolField), boolField)) return;
    boolField->SetBoolValue(1);
}

void CPlayerHostView::ReloadScene() {
    // The player must not be destroyed under its own call, so a reload asked for now is either
    // dropped or queued.
    if (IsInCall()) {
        // The reload whose save is under way loads the file afresh anyway.
        if (m_bSavingForReload) return;
        // However many are asked for meanwhile, one reload follows.
        if (!m_bReloadAfterCall) {
            m_bReloadAfterCall = true;
            // The flag is cleared before the new try, because that try may meet another running
            // call and must then be able to queue itself again.
            AfterCalls([this] {
                m_bReloadAfterCall = false;
                ReloadScene();
            });
        }
        return;
    }
    if (m_strScenePath.empty()) return;
    // Without a browser there is no avatar to save and no player to replace. A first player still
    // to come reads the scene path when it is created.
    if (!m_browser.Holds()) return;
    // True only around the save, whose call can let further reload requests in; the test at the
    // top drops those.
    m_bSavingForReload = true;
    SendAvatarEvent(false);
    m_bSavingForReload = false;
    // This blocks the thread, so the view handles no event between the save and the teardown.
    std::this_thread::sleep_for(std::chrono::milliseconds(RELOAD_PAUSE_MS));
    // The browser goes before the window that hosts its player. Clearing the pointer and the
    // created flag afterwards is what makes the next paint create a new player, and the pending
    // restore makes that paint start the timer.
    DropBrowser();
    if (m_hWndHost != nullptr) m_hWndHost->Destroy();
    m_hWndHost = nullptr;
    m_bControlCreated = false;
    m_bRestorePending = true;
    Refresh(true);
    // Refresh only schedules the paint, so the listener runs between two players: the view has no
    // host window and no browser yet, and IsRestorePending is true.
    if (m_reloadListener) m_reloadListener();
}

void CPlayerHostView::DropBrowser() { m_browser.Drop(); }

}  // namespace pelorinpr
