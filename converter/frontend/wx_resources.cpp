#include "wx_resources.h"

#include "converter/res/icon_images.h"
#include "converter/res/resource.h"

#include <wx/defs.h>
#include <wx/icon.h>

#include <array>
#include <utility>

namespace brasswing {
namespace {

// The toolkit asserts on ids from 0x7FFF up, and labels its stock Close item
// with a shortcut nothing binds, so the window menu's Close keeps only its
// low fifteen bits.
constexpr int kWxCommandClose = res::kCommandClose & 0x7FFF;

constexpr std::array<std::pair<int, int>, 4> kStockIds{{
    {res::kIdOk, wxID_OK},
    {res::kIdCancel, wxID_CANCEL},
    {res::kCommandClose, kWxCommandClose},
    {res::kIdStatic, wxID_ANY},
}};

}  // namespace

int ToWxId(int id) {
    for (const auto& [original, stock] : kStockIds) {
        if (original == id) return stock;
    }
    return id;
}

int FromWxId(int wxId) {
    for (const auto& [original, stock] : kStockIds) {
        if (stock == wxId) return original;
    }
    return wxId;
}

wxIconBundle LoadIcon(int id) {
    wxIconBundle bundle;
    for (const char* const* image : res::IconImages(id)) bundle.AddIcon(wxIcon(image));
    return bundle;
}

wxString ToWxString(const std::string& text) {
    wxString converted = wxString::FromUTF8(text.data(), text.size());
    if (converted.empty() && !text.empty()) converted = wxString(text.data(), wxConvISO8859_1, text.size());
    return converted;
}

std::string FromWxString(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

}  // namespace brasswing
