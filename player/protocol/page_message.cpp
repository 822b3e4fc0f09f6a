#include "page_message.h"

#include "bridge_codec.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string_view>

namespace player {
namespace {

enum class Body { Empty, Text, JsonObject };

struct Kind {
    PageMessageKind kind;
    std::string_view name;
    Body body;
    std::size_t maxBytes;  // longer text is cut, or dropped for a JSON body
};

// A view is a few numbers and a viewpoint's name; printed lines and
// reasons are for reading, and a screenful says what there is to say.
constexpr std::array<Kind, 11> kKinds{{
    {PageMessageKind::Ready, "ready", Body::Empty, 0},
    {PageMessageKind::Script, "script", Body::Empty, 0},
    {PageMessageKind::Drawn, "drawn", Body::Empty, 0},
    {PageMessageKind::Failed, "failed", Body::Text, 4096},
    {PageMessageKind::View, "view", Body::JsonObject, 4096},
    {PageMessageKind::Avatar, "avatar", Body::JsonObject, 4096},
    {PageMessageKind::Print, "print", Body::Text, 65536},
    {PageMessageKind::Refused, "refused", Body::Text, 4096},
    {PageMessageKind::Error, "error", Body::Text, 8192},
    {PageMessageKind::Warning, "warning", Body::Text, 8192},
    {PageMessageKind::Picked, "picked", Body::Text, 256},
}};

// A string property; nothing when it is missing or of another type.
std::optional<std::string> StringProperty(JSCValue* object, const char* name) {
    JSCValue* property = jsc_value_object_get_property(object, name);
    std::optional<std::string> text;
    if (property != nullptr && jsc_value_is_string(property)) {
        gchar* chars = jsc_value_to_string(property);
        if (chars != nullptr) text = chars;
        g_free(chars);
    }
    if (property != nullptr) g_object_unref(property);
    return text;
}

enum class Whole { Absent, Number, Other };

// A property that holds a whole number from 1 the component could have
// given, or none (absent or undefined), or something else.
Whole WholeProperty(JSCValue* object, const char* name, int& number) {
    JSCValue* property = jsc_value_object_get_property(object, name);
    Whole whole = property == nullptr || jsc_value_is_undefined(property) ? Whole::Absent : Whole::Other;
    if (property != nullptr && jsc_value_is_number(property)) {
        const double value = jsc_value_to_double(property);
        if (value >= 1 && value <= std::numeric_limits<int>::max() && value == std::floor(value)) {
            number = static_cast<int>(value);
            whole = Whole::Number;
        }
    }
    if (property != nullptr) g_object_unref(property);
    return whole;
}

// The load number: absent, or a whole number the component could have given.
bool ReadLoad(JSCValue* object, std::optional<int>& number) {
    int load = 0;
    const Whole whole = WholeProperty(object, "load", load);
    if (whole == Whole::Number) number = load;
    return whole != Whole::Other;
}

// A line or column: a whole number from 1; 0 when absent or not one.
int PlaceNumber(JSCValue* object, const char* name) {
    int number = 0;
    return WholeProperty(object, name, number) == Whole::Number ? number : 0;
}

bool IsJsonObject(JSCValue* message, const std::string& text) {
    JSCContext* context = jsc_value_get_context(message);
    JSCValue* parsed = jsc_value_new_from_json(context, text.c_str());
    const bool object = parsed != nullptr && jsc_value_is_object(parsed) && !jsc_value_is_array(parsed);
    if (parsed != nullptr) g_object_unref(parsed);
    jsc_context_clear_exception(context);
    return object;
}

// Cut at a character boundary, so what is left is still UTF-8.
void Cut(std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return;
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    text += "\xE2\x80\xA6\n";
}

}  // namespace

std::string_view PageMessageName(PageMessageKind kind) {
    return std::find_if(kKinds.begin(), kKinds.end(), [kind](const Kind& k) { return k.kind == kind; })->name;
}

bool IsChannelKey(const std::string& key) {
    return key.size() == 32 && std::all_of(key.begin(), key.end(), [](unsigned char c) {
               return std::isdigit(c) != 0 || (c >= 'a' && c <= 'f');
           });
}

std::optional<PageMessage> ReadPageMessage(JSCValue* value) {
    if (value == nullptr || !jsc_value_is_object(value)) return std::nullopt;
    PageMessage message;
    const std::optional<std::string> kindName = StringProperty(value, "kind");
    const std::optional<std::string> text = StringProperty(value, "text");
    const std::optional<std::string> key = StringProperty(value, "key");
    if (!kindName || !text || !key || !ReadLoad(value, message.load)) return std::nullopt;
    const auto kind = std::find_if(kKinds.begin(), kKinds.end(), [&](const Kind& k) { return k.name == *kindName; });
    if (kind == kKinds.end()) return std::nullopt;
    message.kind = kind->kind;
    message.key = *key;
    message.text = *text;
    // A place too long to be one is left out; the problem stands without it.
    constexpr std::size_t kMaxPlaceBytes = 4096;
    const std::optional<std::string> worldUrl = StringProperty(value, "worldURL");
    const std::optional<std::string> addresses = StringProperty(value, "addresses");
    if (worldUrl && addresses && worldUrl->size() <= kMaxPlaceBytes && addresses->size() <= kMaxPlaceBytes) {
        message.worldUrl = *worldUrl;
        message.addresses = codec::LinesOf(*addresses);
    } else if (worldUrl && worldUrl->size() <= kMaxPlaceBytes) {
        message.line = PlaceNumber(value, "line");
        message.column = message.line > 0 ? PlaceNumber(value, "column") : 0;
        if (message.line > 0) message.worldUrl = *worldUrl;
    }
    if (message.kind == PageMessageKind::Picked) {
        constexpr std::size_t kMaxNamesBytes = 4096;
        message.nodeName = StringProperty(value, "name").value_or("");
        message.nodePath = StringProperty(value, "path").value_or("");
        Cut(message.nodeName, kMaxNamesBytes);
        Cut(message.nodePath, kMaxNamesBytes);
    }
    switch (kind->body) {
        case Body::Empty:
            if (!message.text.empty()) return std::nullopt;
            break;
        case Body::Text:
            Cut(message.text, kind->maxBytes);
            break;
        case Body::JsonObject:
            if (message.text.size() > kind->maxBytes || !IsJsonObject(value, message.text)) return std::nullopt;
            break;
    }
    return message;
}

}  // namespace player
