#pragma once
// What a scene holds, as the player tells it, with the sizes of the files
// it read, written for the author: plain text for the dialog and --info,
// JSON for --info=json. No toolkit.
//
// The JSON is the player's object (see player/scene_info.h) with three
// members more: "scene", the scene as named; "files", each file the scene
// read, [{"path", "bytes"}], the scene first, paths from the scene's
// folder; "totalBytes", their sum.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace pelorinpr {

// `pageJson` as the player gave it, `scene` as the user named it, `files`
// as the player read them (absolute paths). Throws a std::exception for
// text that is no JSON object.
nlohmann::json MakeSceneReport(const std::string& pageJson, const std::string& scene,
                               const std::vector<std::filesystem::path>& files);

// The report as lines of text; names and addresses from the scene each on
// its line, without control characters.
std::string SceneReportText(const nlohmann::json& report);

// The report as JSON text, indented, ending in a line break; ASCII, what
// is not written as \u escapes.
std::string SceneReportJson(const nlohmann::json& report);

}  // namespace pelorinpr
