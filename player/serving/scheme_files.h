#pragma once
// How the player's own URL scheme names files. The page, its script and
// X_ITE are served from the player's folders; a scene and everything it
// names relatively are served from the scene's folder. The scene's absolute
// path travels in the URL percent-encoded byte by byte, so spaces, '#', '%'
// and letters outside ASCII reach the file system unchanged and relative
// URLs resolve against the scene's folder as they would on disk.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace player {

inline constexpr std::string_view kSchemeName = "pelorin";
inline constexpr std::string_view kPageUrl = "pelorin://player/app/index.html";

// The URL under which the scene file at `absolutePath` is served.
std::string SceneUrl(const std::filesystem::path& absolutePath);

// The folders a request may reach.
struct ServedRoots {
    std::filesystem::path page;   // the page, its style and its bridge
    std::filesystem::path xite;   // X_ITE's distribution
    std::filesystem::path scene;  // the running scene's folder; empty when none
};

enum class ServedRoot { Page, Xite, Scene };

// Which of the roots a URL reaches into; nothing for another host or folder.
std::optional<ServedRoot> RootOfUrl(std::string_view url);
const std::filesystem::path& RootPath(const ServedRoots& roots, ServedRoot root);

// The file a URL names, or nothing when it names no file inside one of the
// roots: another host, a path that climbs out of its root with "..", a
// malformed escape, an encoded NUL or slash inside a name. The names are
// text here: what a name leads to on disk is for the one who opens it.
std::optional<std::filesystem::path> FileForUrl(std::string_view url, const ServedRoots& roots);

// Whether `path` lies below `folder`, by their names.
bool LiesUnder(const std::filesystem::path& path, const std::filesystem::path& folder);

// The content type a response carries for a file, by its extension.
std::string_view MimeTypeFor(const std::filesystem::path& file);

}  // namespace player
