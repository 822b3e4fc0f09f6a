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

// Each page has an origin of its own, "pelorin://player-N" (and the page
// of no number, "pelorin://player"): whatever a scene stores by its
// origin is out of reach of every other page's, while all pages share one
// network session.
std::string PageOrigin(unsigned number);
// The page itself in `origin`.
std::string PageUrl(std::string_view origin);
// The URL under which the scene file at `absolutePath` is served in `origin`.
std::string SceneUrl(std::string_view origin, const std::filesystem::path& absolutePath);
// Where the next URL of a scene file in `text` starts at or after `from`, in
// any page's origin; npos when there is none.
std::size_t FindSceneUrl(std::string_view text, std::size_t from = 0);

// The folders a request may reach.
struct ServedRoots {
    std::filesystem::path page;   // the page, its style and its bridge
    std::filesystem::path xite;   // X_ITE's distribution
    std::filesystem::path scene;  // the running scene's folder; empty when none
};

enum class ServedRoot { Page, Xite, Scene };

// Which of the roots a URL of any page's origin reaches into; nothing for
// another host or folder.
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
