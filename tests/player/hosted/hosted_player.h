#pragma once
// The real player component in a host window of a shown frame, in this
// process: what the previewer's view does, driven call by call, with the
// screen read where the player draws.

#include "tests/player/hosted/screen_pixels.h"

#include "platform/com/com_ptr.h"
#include "platform/com/component_registration.h"
#include "platform/com/wide_text.h"
#include "platform/gui/ax_host_window.h"
#include "player/interfaces.h"
#include "tests/previewer/gui/gui_test_app.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <webkit2/webkit2.h>
#include <wx/frame.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace testing_support {

inline const std::filesystem::path kFixtures = PLAYER_FIXTURE_DIR;

// A player component in a host window filling `frame`, and its browser.
inline void OpenPlayer(wxFrame* frame, platform::CAxHostWindow*& host, com::ComPtr<player::IX3DBrowser>& browser) {
    host = new platform::CAxHostWindow;
    ASSERT_TRUE(host->Create(frame, wxID_ANY, wxRect(frame->GetClientSize()), player::kPlayerProgId, true));
    com::ComPtr<com::IUnknown> control;
    ASSERT_EQ(host->QueryControl(control.Receive()), com::S_OK);
    com::ComPtr<com::IDispatch> dispatch;
    ASSERT_EQ(control.As(dispatch), com::S_OK);
    com::LPOLESTR name = const_cast<com::LPOLESTR>(player::kGetBrowserMethod);
    com::DISPID id = 0;
    ASSERT_EQ(dispatch->GetIDsOfNames(com::IID_NULL, &name, 1, com::LOCALE_SYSTEM_DEFAULT, &id), com::S_OK);
    com::DISPPARAMS none{nullptr, nullptr, 0, 0};
    com::VARIANT result;
    ASSERT_EQ(dispatch->Invoke(id, com::IID_NULL, com::LOCALE_SYSTEM_DEFAULT, com::DISPATCH_METHOD, &none, &result,
                               nullptr, nullptr),
              com::S_OK);
    ASSERT_EQ(com::VariantObject(result)->QueryInterface(player::IX3DBrowser::kIid, browser.ReceiveVoid()), com::S_OK);
    com::VariantClear(&result);
}

// Loads a scene and waits until it is drawn or has failed; the state.
inline com::LONG LoadScene(player::IX3DBrowser* browser, const std::filesystem::path& scene) {
    com::BSTR path = com::SysAllocStringFromUtf8(scene.string());
    EXPECT_EQ(browser->LoadScene(path), com::S_OK);
    com::SysFreeString(path);
    com::LONG state = 0;
    PumpUntil([&] { return com::SUCCEEDED(browser->GetLoadState(&state, nullptr)) && state != 0; },
              std::chrono::seconds(60));
    return state;
}

inline WebKitWebView* FindWebView(GtkWidget* widget) {
    if (WEBKIT_IS_WEB_VIEW(widget)) return WEBKIT_WEB_VIEW(widget);
    WebKitWebView* found = nullptr;
    if (GTK_IS_CONTAINER(widget)) {
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget* child, gpointer data) {
                auto* found = static_cast<WebKitWebView**>(data);
                if (*found == nullptr) *found = FindWebView(child);
            },
            &found);
    }
    return found;
}

// What the page of the player in `host` answers to a call of its bridge
// that no interface passes on, such as how many handles it holds; the
// error when the call fails.
inline std::string AskPage(platform::CAxHostWindow* host, const std::string& call) {
    WebKitWebView* view = FindWebView(host->GetHandle());
    if (view == nullptr) return "no web view in the player's window";
    struct Answer {
        bool done = false;
        std::string text;
    };
    // The page may answer after the wait has given up.
    auto* answer = new std::shared_ptr<Answer>(std::make_shared<Answer>());
    const std::shared_ptr<Answer> mine = *answer;
    GVariantBuilder args;
    g_variant_builder_init(&args, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&args, "{sv}", "name", g_variant_new_string(call.c_str()));
    webkit_web_view_call_async_javascript_function(
        view, "const answer = await pelorinBridge.call(name, []); return answer.ok ? answer.value : answer.error;",
        -1, g_variant_builder_end(&args), nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            const std::unique_ptr<std::shared_ptr<Answer>> answer(static_cast<std::shared_ptr<Answer>*>(data));
            GError* error = nullptr;
            JSCValue* value =
                webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
            if (value != nullptr) {
                gchar* text = jsc_value_to_string(value);
                (*answer)->text = text;
                g_free(text);
                g_object_unref(value);
            } else {
                (*answer)->text = error->message;
                g_error_free(error);
            }
            (*answer)->done = true;
        },
        answer);
    PumpUntil([&] { return mine->done; });
    return mine->done ? mine->text : "the page did not answer";
}

class HostedPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(com::RegisterServer(PLAYER_COMPONENT_PATH), com::S_OK);
        frame = new wxFrame(nullptr, wxID_ANY, "player test", wxPoint(0, 0), wxSize(400, 300));
        frame->Show();
        OpenPlayer(frame, host, browser);
    }
    void TearDown() override {
        browser.Reset();
        delete frame;
    }

    com::LONG Load(const std::filesystem::path& scene) { return LoadScene(browser.Get(), scene); }
    std::string AskPage(const std::string& call) { return testing_support::AskPage(host, call); }

    // The colour at a point of the player's window, counted from its centre.
    std::optional<Rgb> PixelFromCentre(int dx = 0, int dy = 0) {
        const wxRect rect = host->GetScreenRect();
        return ScreenPixel(rect.x + rect.width / 2 + dx, rect.y + rect.height / 2 + dy);
    }
    // Waits for the centre to take a colour, as the next frames draw it.
    bool CentreBecomes(const Rgb& colour) {
        return PumpUntil([&] { return Looks(PixelFromCentre(), colour); }, std::chrono::seconds(10));
    }

    static std::u16string Wide(const std::string& text) { return com::WideFromUtf8(text); }

    HiveSandbox hive;
    wxFrame* frame = nullptr;
    platform::CAxHostWindow* host = nullptr;
    com::ComPtr<player::IX3DBrowser> browser;
};

}  // namespace testing_support
