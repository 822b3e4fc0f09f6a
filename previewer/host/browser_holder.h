#pragma once
// The host view's one reference to its player's browser, and the rule every
// call into the player keeps. A call waits in a nested event loop for the
// player's page, where anything may be asked meanwhile (a reload, another
// menu command, the window's close): so the browser is reached only through
// a Call, which holds the browser it began with to its end, and while any
// call runs the view lets no browser go and takes no new one; what would
// (a reload, the frame's close) waits with AfterCalls. A caller thus finds
// the browser it called still the view's when its call is back, unless the
// view itself went meanwhile (StillHeld says so).

#include "platform/com/com_ptr.h"
#include "player/load_state.h"
#include "player/interfaces.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelorinpr {

class CBrowserHolder {
public:
    // Runs an action from the event loop, later: the view's CallAfter.
    using Post = std::function<void(std::function<void()>)>;

    explicit CBrowserHolder(Post post) : m_post(std::move(post)) {}
    CBrowserHolder(const CBrowserHolder&) = delete;
    CBrowserHolder& operator=(const CBrowserHolder&) = delete;

    class Call {
    public:
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

        // A browser to call: the view had one when the call began.
        explicit operator bool() const { return static_cast<bool>(m_browser); }
        player::IX3DBrowser* operator->() const { return m_browser.Get(); }
        player::IX3DBrowser& operator*() const { return *m_browser.Get(); }
        // The browser's interface `I`, or null.
        template <class I>
        com::ComPtr<I> As() const {
            com::ComPtr<I> other;
            m_browser.As(other);
            return other;
        }
        // How the browser's last load went; none without a browser or an
        // answer. `reason`, when given, gets the player's reason for a failure.
        std::optional<player::LoadState> LoadState(std::string* reason = nullptr) const;
        // The view still holds the browser this call began with.
        bool StillHeld() const { return m_browser.Get() == m_holder.m_browser.Get(); }

    private:
        friend class CBrowserHolder;
        explicit Call(CBrowserHolder& holder);

        CBrowserHolder& m_holder;
        const com::ComPtr<player::IX3DBrowser> m_browser;
    };

    // A call begun now, with the browser held now (none when there is none).
    [[nodiscard]] Call Begin() { return Call(*this); }
    bool Holds() const { return static_cast<bool>(m_browser); }
    bool IsInCall() const { return m_callDepth > 0; }
    // Runs `action` from the event loop once no call runs; at once (from the
    // loop) when none does.
    void AfterCalls(std::function<void()> action);

    // A new player's browser, taken once no call runs (the view creates its
    // player only then).
    void Take(com::ComPtr<player::IX3DBrowser> browser) { m_browser = std::move(browser); }
    // Nothing is called through the browser from now on; a call still
    // running keeps its own reference to its end.
    void Drop() { m_browser.Reset(); }

private:
    void CallEnded();

    Post m_post;
    com::ComPtr<player::IX3DBrowser> m_browser;
    int m_callDepth = 0;
    std::vector<std::function<void()>> m_afterCalls;
};

}  // namespace pelorinpr
