/*
 * Builds the scene report as one JSON object and renders it as indented text or as JSON.
 * MakeSceneReport parses the player's answer and adds the scene's name and the sizes of its files;
 * the two renderers only read the result. The text renderer expects gaps in the player's answer:
 * Member turns a missing entry into null, and the helpers above it turn null into "?", an empty
 * text or a count of 0. Text from the scene passes through OneLine before it reaches the text
 * report.
 */
#include "scene_info_report.h"

#include "printable_text.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace pelorinpr {
namespace {

using nlohmann::json;

// A file's size, -1 when it cannot be read (gone since the load).
long long FileBytes(const std::filesystem::path& file) {
    // The error_code overload keeps a missing file from throwing, which would cost the whole
    // report.
    std::error_code error;
    const auto bytes = std::filesystem::file_size(file, error);
    return error ? -1 : static_cast<long long>(bytes);
}

// A number as an author reads it: whole numbers without a point, others to
// four significant digits.
std::string Number(const json& value) {
    if (!value.is_number()) return "?";
    const double number = value.get<double>();
    char text[64];
    // 12 gives "12", 3.14159 gives "3.142" and 12345.6 gives "1.235e+04". From 1e15 on, whole
    // numbers take the short form too, which keeps the text well inside the buffer.
    if (std::nearbyint(number) == number && std::fabs(number) < 1e15) {
        std::snprintf(text, sizeof text, "%.0f", number);
    } else {
        std::snprintf(text, sizeof text, "%.4g", number);
    }
    return text;
}

// Joins the numbers with single spaces: [1, 2.5, 3] gives "1 2.5 3". Null has no elements and
// gives "".
std::string Triple(const json& values) {
    std::string text;
    for (const json& value : values) text += (text.empty() ? "" : " ") + Number(value);
    return text;
}

// A member of `object`, null when it has none.
const json& Member(const json& object, const char* name) {
    // Static, because a reference to it is returned. A found member is returned by reference too,
    // so `object` must outlive the result.
    static const json none;
    if (!object.is_object()) return none;
    const auto found = object.find(name);
    return found != object.end() ? *found : none;
}

// Names and addresses come from the scene: on one line of the report, with
// nothing that drives a terminal.
std::string OneLine(std::string_view text) {
    std::string line = player::PrintableText(text);
    for (char& c : line) {
        if (c == '\n' || c == '\t') c = ' ';
    }
    return line;
}

std::string Text(const json& object, const char* name) {
    const json& text = Member(object, name);
    return text.is_string() ? OneLine(text.get<std::string>()) : std::string();
}

// "Name: count", then a line for each of the array `items`, indented.
void Section(std::string& out, const std::string& name, const json& items, std::string (*line)(const json&)) {
    // Anything but an array counts as an empty list, so the heading still appears with 0.
    out += name + ": " + std::to_string(items.is_array() ? items.size() : 0) + "\n";
    if (!items.is_array()) return;
    for (const json& item : items) out += "  " + line(item) + "\n";
}

// Only a true `loaded` counts; a missing or non-boolean one reads as not loaded.
std::string Loaded(const json& item) { return Member(item, "loaded") == true ? "" : " (not loaded)"; }

std::string TextureLine(const json& texture) {
    std::string text = Text(texture, "type");
    if (const std::string name = Text(texture, "name"); !name.empty()) text += " " + name;
    if (const std::string url = Text(texture, "url"); !url.empty()) text += " " + url;
    const json& width = Member(texture, "width");
    const json& height = Member(texture, "height");
    if (width.is_number() && height.is_number()) text += ", " + Number(width) + " x " + Number(height) + " pixels";
    return text;
}

std::string InlineLine(const json& inlined) { return Text(inlined, "url") + Loaded(inlined); }

std::string ExternProtoLine(const json& proto) { return Text(proto, "name") + " " + Text(proto, "url") + Loaded(proto); }

std::string FileLine(const json& file) {
    const json& bytes = Member(file, "bytes");
    // MakeSceneReport stores -1 for a file whose size could not be read.
    return Text(file, "path") + ", " + (bytes.is_number() && bytes.get<double>() >= 0 ? Number(bytes) + " bytes" : "unreadable");
}

}  // namespace

// Throws when the answer is no JSON or no JSON object; ReadSceneReport turns either into its
// reason text. Members of the same names in the player's answer are replaced by the three set
// here.
json MakeSceneReport(const std::string& pageJson, const std::string& scene, const std::vector<std::filesystem::path>& files) {
    json report = json::parse(pageJson);
    if (!report.is_object()) throw std::invalid_argument("the player's scene information is no JSON object");
    // Paths are listed relative to the folder of the first file. With /s/a.x3d first, /s/img/b.png
    // becomes "img/b.png" and /t/c.png becomes "../t/c.png".
    const std::filesystem::path folder = files.empty() ? std::filesystem::path() : files.front().parent_path();
    json listed = json::array();
    long long total = 0;
    for (const std::filesystem::path& file : files) {
        const long long bytes = FileBytes(file);
        // An unreadable file's -1 must not lower the total.
        if (bytes > 0) total += bytes;
        listed.push_back({{"path", file.lexically_relative(folder).generic_string()}, {"bytes", bytes}});
    }
    report["scene"] = scene;
    report["files"] = std::move(listed);
    report["totalBytes"] = total;
    return report;
}

std::string SceneReportText(const json& report) {
    std::string out = "Scene: " + Text(report, "scene") + "\n";
    const json& seconds = Member(report, "loadSeconds");
    out += "Load time: " + (seconds.is_number() ? Number(seconds) + " s" : std::string("unknown")) + "\n";
    out += "Nodes: " + Number(Member(report, "nodeCount")) + "\n";
    // Null yields no items, so an answer without `nodes` adds no lines here.
    for (const auto& [type, count] : Member(report, "nodes").items()) {
        out += "  " + OneLine(type) + " " + Number(count) + "\n";
    }
    out += "Shapes: " + Number(Member(report, "shapes")) + "\n";
    out += "Triangles: " + Number(Member(report, "triangles")) + "\n";
    out += "Lines: " + Number(Member(report, "lines")) + "\n";
    out += "Points: " + Number(Member(report, "points")) + "\n";
    Section(out, "Textures", Member(report, "textures"), TextureLine);
    Section(out, "Inlines", Member(report, "inlines"), InlineLine);
    Section(out, "External prototypes", Member(report, "externProtos"), ExternProtoLine);
    out += "Scripts: " + Number(Member(report, "scripts")) + "\n";
    out += "ROUTEs: " + Number(Member(report, "routes")) + "\n";
    out += "Viewpoints: " + Number(Member(report, "viewpoints")) + "\n";
    out += "Lights: " + Number(Member(report, "lights")) + "\n";
    const json& box = Member(report, "boundingBox");
    // The player's answer has a box object only when there is something to measure; without one,
    // the sizes would come out blank.
    if (box.is_object()) {
        out += "Bounding box: size " + Triple(Member(box, "size")) + ", centre " +
               Triple(Member(box, "center")) + "\n";
    } else {
        out += "Bounding box: none (nothing is drawn)\n";
    }
    Section(out, "Files", Member(report, "files"), FileLine);
    out += "Total size: " + Number(Member(report, "totalBytes")) + " bytes\n";
    return out;
}

// ASCII alone, so that no character of the scene reaches a terminal as it
// is; a path that is no UTF-8 has U+FFFD for its odd bytes.
std::string SceneReportJson(const json& report) {
    // Indents by two spaces. The `true` escapes everything beyond ASCII, and `replace` keeps
    // invalid UTF-8 from throwing, which dump does by default.
    return report.dump(2, ' ', true, json::error_handler_t::replace) + "\n";
}

}  // namespace pelorinpr
