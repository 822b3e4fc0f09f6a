#pragma once
// A scene value as the runtime holds it, for comparing what a SWF builds
// with what its source's literal says.

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace scene_check {

struct Value {
    enum class Kind { kObject, kArray, kString, kNumber, kBoolean, kNull, kHole };
    Kind kind = Kind::kNull;
    std::string text;  // a string's UTF-8
    double number = 0;
    bool boolean = false;
    // An object's keys and values in written order, duplicates kept.
    std::vector<std::string> keys;
    std::vector<Value> values;
    std::vector<Value> elements;
};

// One line per value, depth first: PATH KIND [VALUE]; numbers by their bits,
// so -0 is not 0; strings with every byte outside printable ASCII as \xHH.
inline void AppendCanonical(const Value& v, const std::string& path, std::string& out) {
    const auto quoted = [](const std::string& s) {
        std::string q = "\"";
        for (const unsigned char c : s) {
            if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
                q.push_back(static_cast<char>(c));
            } else {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                q += hex;
            }
        }
        return q + "\"";
    };
    out += path + " ";
    switch (v.kind) {
        case Value::Kind::kObject:
            out += "object " + std::to_string(v.keys.size()) + "\n";
            for (std::size_t i = 0; i < v.keys.size(); ++i) {
                AppendCanonical(v.values[i], path + "[" + quoted(v.keys[i]) + "]", out);
            }
            return;
        case Value::Kind::kArray:
            out += "array " + std::to_string(v.elements.size()) + "\n";
            for (std::size_t i = 0; i < v.elements.size(); ++i) {
                AppendCanonical(v.elements[i], path + "[" + std::to_string(i) + "]", out);
            }
            return;
        case Value::Kind::kString: out += "string " + quoted(v.text) + "\n"; return;
        case Value::Kind::kNumber: {
            char text[64];
            std::snprintf(text, sizeof text, "number %.17g %016llx\n", v.number,
                          static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(v.number)));
            out += text;
            return;
        }
        case Value::Kind::kBoolean: out += v.boolean ? "boolean true\n" : "boolean false\n"; return;
        case Value::Kind::kNull: out += "null\n"; return;
        case Value::Kind::kHole: out += "hole\n"; return;
    }
}

inline std::string Canonical(const Value& v) {
    std::string out;
    AppendCanonical(v, "scene", out);
    return out;
}

}  // namespace scene_check
