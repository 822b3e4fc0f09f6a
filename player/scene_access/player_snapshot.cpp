// The browser's IX3DSnapshot face: waiting for a scene to be complete, and
// pictures of the player's drawing area.

#include "player_browser.h"

#include "bridge_codec.h"
#include "platform/com/wide_text.h"
#include "platform/write_all.h"

#include <cairo.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>

namespace player {
namespace {

// A negative time counts as none: -5 gives 0 ms.
std::chrono::milliseconds Bound(LONG milliseconds) { return std::chrono::milliseconds(milliseconds > 0 ? milliseconds : 0); }

// `status` with the reason told in `message` when the caller wants it.
com::HRESULT Outcome(com::HRESULT status, const std::string& reason, BSTR* message) {
    if (message != nullptr) *message = com::SysAllocStringFromUtf8(reason);
    return status;
}

// A new file beside `path`, ours alone: never one that was there under the
// name, nor where a link of that name leads. -1 with errno set when none.
int CreatePartialFile(const std::filesystem::path& path, std::filesystem::path& partial) {
    std::random_device random;
    // A taken name is tried again with a new random suffix, at most 16 times. For "view.png" a
    // name looks like "view.png.0000beef.partial", in the same directory as the target.
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%08x.partial", random());
        partial = path;
        partial += suffix;
        const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name already in use is worth another try. Other errors, such as a missing
        // directory, would come back each time, so they are returned at once with errno as open
        // left it.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    // errno is still EEXIST from the last open, which the caller turns into its message.
    return -1;
}

// Cairo calls this with one piece of the PNG after another; `fd` is the address of the descriptor
// in WritePng, not the descriptor itself.
cairo_status_t WriteBytes(void* fd, const unsigned char* data, unsigned int length) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), length);
    return platform::WriteAll(*static_cast<const int*>(fd), bytes) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// Writes `surface` beside `path` first, so a failed write leaves no half file.
std::string WritePng(cairo_surface_t* surface, const std::filesystem::path& path) {
    const std::string failed = "cannot write " + path.string() + ": ";
    std::filesystem::path partial;
    int fd = CreatePartialFile(path, partial);
    if (fd < 0) return failed + std::strerror(errno);
    const cairo_status_t written = cairo_surface_write_to_png_stream(surface, WriteBytes, &fd);
    // The result of close is checked because some file systems report a failed write only then.
    const bool closed = ::close(fd) == 0;
    std::error_code error;
    // The partial file lies in the target's own directory, so the rename replaces an older picture
    // in one step, and only after the new one is fully written.
    if (written == CAIRO_STATUS_SUCCESS && closed) std::filesystem::rename(partial, path, error);
    if (written == CAIRO_STATUS_SUCCESS && closed && !error) return {};
    // Reached on each failure after the file was made. It overwrites `error`, so the messages
    // below cannot take the rename's reason from it.
    std::filesystem::remove(partial, error);
    if (written != CAIRO_STATUS_SUCCESS) return failed + cairo_status_to_string(written);
    return failed + (closed ? "cannot rename the written file" : "the written file could not be closed");
}

// `surface` made smaller until neither side is longer than `longestSide`,
// each pixel the average of the area it covers; `surface` itself when it
// fits or `longestSide` is 0.
cairo_surface_t* Fitted(cairo_surface_t* surface, int longestSide) {
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int longest = std::max(width, height);
    // Adds a reference even when nothing is shrunk, so the caller owns the result in both cases
    // and must destroy it as well as its own surface.
    if (longestSide <= 0 || longest <= longestSide) return cairo_surface_reference(surface);
    const double factor = static_cast<double>(longestSide) / longest;
    // Rounded to the nearest pixel and never below 1. A 1920x1080 picture with a longest side of
    // 640 becomes 640x360; a 4000x3 one with 100 would get a height of 0.075, rounded to 0 and
    // raised to 1.
    const int smallerWidth = std::max(1, static_cast<int>(width * factor + 0.5));
    const int smallerHeight = std::max(1, static_cast<int>(height * factor + 0.5));
    cairo_surface_t* smaller =
        cairo_image_surface_create(cairo_image_surface_get_format(surface), smallerWidth, smallerHeight);
    cairo_t* drawing = cairo_create(smaller);
    // Each axis is scaled by its rounded size, so the picture fills the new surface exactly. For
    // 4000x3 made 100x1 that is 0.025 across and one third down.
    cairo_scale(drawing, static_cast<double>(smallerWidth) / width, static_cast<double>(smallerHeight) / height);
    cairo_set_source_surface(drawing, surface, 0, 0);
    // Shrinking, cairo's good filter averages boxes of the original.
    cairo_pattern_set_filter(cairo_get_source(drawing), CAIRO_FILTER_GOOD);
    // Repeats the border pixels outwards; without it the filter would mix transparency into the
    // picture's edges.
    cairo_pattern_set_extend(cairo_get_source(drawing), CAIRO_EXTEND_PAD);
    // Copies colour and alpha as they are, so see-through parts of the picture stay see-through.
    cairo_set_operator(drawing, CAIRO_OPERATOR_SOURCE);
    cairo_paint(drawing);
    cairo_destroy(drawing);
    return smaller;
}

}  // namespace

// Asks the page until its scene is complete, with one deadline for all rounds. `message` gets the
// reason for a failure and an empty text on success.
com::HRESULT PlayerBrowser::WaitUntilComplete(LONG milliseconds, BSTR* message) {
    const SelfReference hold(*this);
    const auto deadline = std::chrono::steady_clock::now() + Bound(milliseconds);
    BridgeResult answer;
    for (;;) {
        // Remembered before the call, so that afterwards it can be told whether the session has
        // moved to another page meanwhile.
        const std::shared_ptr<PlayerPage> asked = m_session->page;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // A later round can begin after the deadline, when `left` is negative; it then asks with a
        // bound of 0.
        answer = CallPage(m_session, bridge::kComplete, {}, std::max(left, std::chrono::milliseconds(0)));
        // A page whose graphics driver failed has handed its scene to a
        // fresh page: the wait goes on there.
        if (answer.ok || !asked || !asked->ShowsAgain() || m_session->page == asked) break;
    }
    if (!answer.ok) return Outcome(com::E_FAIL, answer.error, message);
    // A file the player refused to hand to the page failed without it.
    const std::shared_ptr<PlayerPage> page = m_session->page;
    // The page's answer can be ok although the load failed, so the load state has the last word.
    if (page && page->State() == LoadState::Failed) return Outcome(com::E_FAIL, page->LoadError(), message);
    return Outcome(com::S_OK, {}, message);
}

com::HRESULT PlayerBrowser::SavePng(LPCOLESTR path, LONG milliseconds, LONG* width, LONG* height, BSTR* message) {
    // A longest side of 0 means no limit to Fitted, so the picture keeps its full size.
    return SavePicture(path, 0, milliseconds, width, height, message);
}

com::HRESULT PlayerBrowser::LeaveOutBackground(LONG milliseconds, BSTR* message) {
    const SelfReference hold(*this);
    const std::shared_ptr<PlayerPage> page = m_session->page;
    if (!page) return Outcome(com::E_FAIL, "The player instance is gone.", message);
    // The web view's own colour first: the page's next frame shows through.
    page->ShowThroughBackground();
    const BridgeResult answer = CallPage(m_session, bridge::kLeaveOutBackground, {}, Bound(milliseconds));
    return Outcome(answer.ok ? com::S_OK : com::E_FAIL, answer.error, message);
}

com::HRESULT PlayerBrowser::SetSamples(LONG samples, LONG milliseconds, BSTR* message) {
    const SelfReference hold(*this);
    // Refused before the page is asked, so the scene keeps the samples it has.
    if (samples < 1) return Outcome(com::E_INVALIDARG, "at least one sample per pixel", message);
    const BridgeResult answer =
        CallPage(m_session, bridge::kSetSamples, {std::to_string(samples)}, Bound(milliseconds));
    return Outcome(answer.ok ? com::S_OK : com::E_FAIL, answer.error, message);
}

com::HRESULT PlayerBrowser::HoldSceneClock() {
    // Only sets the session's flag and tells no page. ShowTimeAt goes by the page's own HeldClock,
    // not by this flag.
    m_session->heldClock = true;
    return com::S_OK;
}

com::HRESULT PlayerBrowser::ShowTimeAt(double seconds, LONG milliseconds, BSTR* message) {
    const SelfReference hold(*this);
    // NaN is not less than 0, so the comparison alone would let it through.
    if (!std::isfinite(seconds) || seconds < 0) return Outcome(com::E_INVALIDARG, "a time from 0 seconds up", message);
    const std::shared_ptr<PlayerPage> page = m_session->page;
    if (!page || !page->HeldClock()) return Outcome(com::E_FAIL, "the scene's clock is not held", message);
    const BridgeResult answer =
        CallPage(m_session, bridge::kShowTimeAt, {codec::DecimalText(seconds)}, Bound(milliseconds));
    return Outcome(answer.ok ? com::S_OK : com::E_FAIL, answer.error, message);
}

com::HRESULT PlayerBrowser::SavePngWithin(LPCOLESTR path, LONG longestSide, LONG milliseconds, LONG* width,
                                          LONG* height, BSTR* message) {
    // Set here as well as in SavePicture, because the refusal below returns before SavePicture
    // runs.
    if (width != nullptr) *width = 0;
    if (height != nullptr) *height = 0;
    // A 0 passed on would mean "no limit" to Fitted and give the full-sized picture.
    if (longestSide < 1) return Outcome(com::E_INVALIDARG, "a picture of at least one pixel", message);
    return SavePicture(path, longestSide, milliseconds, width, height, message);
}

// Takes a picture of the page, shrinks it when a limit is given and writes it as a PNG. The time
// bound covers only the taking of the picture, not the shrinking or writing.
com::HRESULT PlayerBrowser::SavePicture(LPCOLESTR path, LONG longestSide, LONG milliseconds, LONG* width,
                                        LONG* height, BSTR* message) {
    const SelfReference hold(*this);
    if (width != nullptr) *width = 0;
    if (height != nullptr) *height = 0;
    const std::string file = TextArgument(path);
    if (file.empty()) return Outcome(com::E_INVALIDARG, "no file named for the picture", message);
    const std::shared_ptr<PlayerPage> page = m_session->page;
    if (!page) return Outcome(com::E_FAIL, "The player instance is gone.", message);
    cairo_surface_t* surface = page->TakeSnapshot(Bound(milliseconds));
    if (surface == nullptr) return Outcome(com::E_FAIL, "The player gave no picture of its view.", message);
    cairo_surface_t* shown = surface;
    surface = Fitted(shown, longestSide);
    // Fitted gave its result a reference of its own, so this is right even when both names mean
    // the same surface.
    cairo_surface_destroy(shown);
    // The size is told before the file is written, so the caller has it even if the writing fails.
    if (width != nullptr) *width = cairo_image_surface_get_width(surface);
    if (height != nullptr) *height = cairo_image_surface_get_height(surface);
    const std::string error = WritePng(surface, file);
    cairo_surface_destroy(surface);
    return Outcome(error.empty() ? com::S_OK : com::E_FAIL, error, message);
}

}  // namespace player
