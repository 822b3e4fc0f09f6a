// The browser's IX3DSnapshot face: waiting for a scene to be complete, and
// pictures of the player's drawing area.

#include "player_browser.h"

#include "platform/com/wide_text.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace player {
namespace {

std::chrono::milliseconds Bound(LONG milliseconds) { return std::chrono::milliseconds(milliseconds > 0 ? milliseconds : 0); }

// `status` with the reason told in `message` when the caller wants it.
com::HRESULT Outcome(com::HRESULT status, const std::string& reason, BSTR* message) {
    if (message != nullptr) *message = com::SysAllocStringFromUtf8(reason);
    return status;
}

// Writes `surface` beside `path` first, so a failed write leaves no half file.
std::string WritePng(cairo_surface_t* surface, const std::filesystem::path& path) {
    std::filesystem::path partial = path;
    partial += ".partial";
    const cairo_status_t written = cairo_surface_write_to_png(surface, partial.c_str());
    std::error_code error;
    if (written == CAIRO_STATUS_SUCCESS) std::filesystem::rename(partial, path, error);
    if (written == CAIRO_STATUS_SUCCESS && !error) return {};
    std::filesystem::remove(partial, error);
    return "cannot write " + path.string() + ": " +
           (written != CAIRO_STATUS_SUCCESS ? cairo_status_to_string(written) : "cannot rename the written file");
}

}  // namespace

com::HRESULT PlayerBrowser::WaitUntilComplete(LONG milliseconds, BSTR* message) {
    const SelfReference hold(*this);
    const auto deadline = std::chrono::steady_clock::now() + Bound(milliseconds);
    BridgeResult answer;
    for (;;) {
        const std::shared_ptr<PlayerPage> asked = m_session->page;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        answer = CallPage(m_session, "complete", {}, std::max(left, std::chrono::milliseconds(0)));
        // A page whose graphics driver failed has handed its scene to a
        // fresh page: the wait goes on there.
        if (answer.ok || !asked || !asked->ShowsAgain() || m_session->page == asked) break;
    }
    if (!answer.ok) return Outcome(com::E_FAIL, answer.error, message);
    // A file the player refused to hand to the page failed without it.
    const std::shared_ptr<PlayerPage> page = m_session->page;
    if (page && page->State() == LoadState::Failed) return Outcome(com::E_FAIL, page->LoadError(), message);
    return Outcome(com::S_OK, {}, message);
}

com::HRESULT PlayerBrowser::SavePng(LPCOLESTR path, LONG milliseconds, LONG* width, LONG* height, BSTR* message) {
    const SelfReference hold(*this);
    if (width != nullptr) *width = 0;
    if (height != nullptr) *height = 0;
    const std::string file = TextArgument(path);
    if (file.empty()) return Outcome(com::E_INVALIDARG, "no file named for the picture", message);
    const std::shared_ptr<PlayerPage> page = m_session->page;
    if (!page) return Outcome(com::E_FAIL, "The player instance is gone.", message);
    cairo_surface_t* surface = page->TakeSnapshot(Bound(milliseconds));
    if (surface == nullptr) return Outcome(com::E_FAIL, "The player gave no picture of its view.", message);
    if (width != nullptr) *width = cairo_image_surface_get_width(surface);
    if (height != nullptr) *height = cairo_image_surface_get_height(surface);
    const std::string error = WritePng(surface, file);
    cairo_surface_destroy(surface);
    return Outcome(error.empty() ? com::S_OK : com::E_FAIL, error, message);
}

}  // namespace player
