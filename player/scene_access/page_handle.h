#pragma once
// What a scene or node object holds of its object in the page: a handle
// into the page's table, good in that page only. The page keeps the object
// while the handle lives; when the handle goes, the page is told so without
// waiting, since a host lets go of objects anywhere, even inside a call.

#include "page_call.h"

#include <memory>
#include <string>
#include <utility>

namespace player {

class PageHandle {
public:
    // A handle the page of `session` has just given.
    PageHandle(SessionRef session, std::string id)
        : m_session(std::move(session)), m_page(m_session->page), m_id(std::move(id)) {}
    ~PageHandle() {
        if (const std::shared_ptr<PlayerPage> page = m_page.lock()) page->ReleaseHandle(m_id);
    }
    PageHandle(const PageHandle&) = delete;
    PageHandle& operator=(const PageHandle&) = delete;

    const std::string& Id() const { return m_id; }
    const SessionRef& Session() const { return m_session; }

    // Whether the handle means something to `session`'s player: given by
    // it, in the page it shows now. Another instance's page, or a page this
    // instance has since let go, may hold another object by the same handle.
    bool BelongsTo(const SessionRef& session) const {
        return session == m_session && session->page != nullptr && session->page == m_page.lock();
    }

    // A call into the page about the object: the handle, then `args`.
    BridgeResult Call(const BridgeCall& call, std::vector<std::string> args = {}) const {
        if (!BelongsTo(m_session)) return BridgeResult::Failure("The object's player instance is gone.");
        args.insert(args.begin(), m_id);
        return CallPage(m_session, call, args);
    }

private:
    SessionRef m_session;
    std::weak_ptr<PlayerPage> m_page;
    std::string m_id;
};

}  // namespace player
