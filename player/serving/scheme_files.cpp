/*
 * Maps between the player's own URLs and files on disk, in both directions. PageOrigin, PageUrl
 * and SceneUrl write URLs; FileForUrl reads them back, with PathOfUrl stripping the origin,
 * RootOfUrl choosing a root by the leading folder, and Inside decoding the rest segment by
 * segment. Both directions share the constants for the host and the folders, so a change to one of
 * them holds for both. A URL that does not fit gives nothing. The mapping works on names and does
 * not ask whether a file exists.
 */
#include "scheme_files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace player {
namespace {

constexpr std::string_view kHostPrefix = "pelorin://player";
// The slash at the end is part of the match, so "apple/" does not pass for "app/", and the lengths
// serve to cut the folder off.
constexpr std::string_view kPageFolder = "app/";
constexpr std::string_view kXiteFolder = "x_ite/";
constexpr std::string_view kSceneFolder = "scene/";

// "/" is kept so that the separators of a path survive; "?", "#" and "%" are escaped, so
// FileForUrl does not cut a file name at them.
bool IsUnreserved(unsigned char c) {
    return std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One path segment decoded; nothing for a broken escape or a byte that
// would change what the path means.
std::optional<std::string> DecodeSegment(std::string_view segment) {
    std::string decoded;
    for (std::size_t i = 0; i < segment.size(); ++i) {
        if (segment[i] != '%') {
            decoded += segment[i];
            continue;
        }
        if (i + 2 >= segment.size()) return std::nullopt;
        const int high = HexValue(segment[i + 1]);
        const int low = HexValue(segment[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        const char byte = static_cast<char>(high * 16 + low);
        // The path was split at "/" before decoding, so a "%2F" would add a level that Inside has
        // not counted; a NUL would end the path early in system calls.
        if (byte == '\0' || byte == '/') return std::nullopt;
        decoded += byte;
        i += 2;
    }
    return decoded;
}

// `relative` (still encoded) inside `root`, refusing any climb above it.
std::optional<std::filesystem::path> Inside(const std::filesystem::path& root, std::string_view relative) {
    if (root.empty()) return std::nullopt;
    std::filesystem::path file = root;
    int depth = 0;
    std::size_t start = 0;
    while (start <= relative.size()) {
        const std::size_t end = std::min(relative.find('/', start), relative.size());
        const std::optional<std::string> segment = DecodeSegment(relative.substr(start, end - start));
        if (!segment) return std::nullopt;
        // The test is made on the decoded segment, so "%2E%2E" climbs as well. "a/../b" takes
        // depth through 1, 0, 1 and gives "b" in the root; "../b" reaches -1 and is refused.
        if (*segment == "..") {
            if (--depth < 0) return std::nullopt;
            file = file.parent_path();
        } else if (!segment->empty() && *segment != ".") {
            ++depth;
            file /= *segment;
        }
        start = end + 1;
    }
    // Nothing is left below the root, as for an empty path or "a/..", and the root itself is not
    // served.
    if (depth == 0) return std::nullopt;
    return file;
}

// The path of a URL of the player's, after its origin and the slash that
// ends it; nothing for a URL of any other.
std::optional<std::string_view> PathOfUrl(std::string_view url) {
    if (!url.starts_with(kHostPrefix)) return std::nullopt;
    std::string_view rest = url.substr(kHostPrefix.size());
    if (rest.starts_with('-')) {
        // In "-7/app/x" the first non-digit is at 2, which leaves "/app/x". Position 1 means a
        // dash with no number, npos a number with no slash after it.
        const std::size_t digits = rest.find_first_not_of("0123456789", 1);
        if (digits == 1 || digits == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(digits);
    }
    if (!rest.starts_with('/')) return std::nullopt;
    return rest.substr(1);
}

}  // namespace

std::string PageOrigin(unsigned number) { return std::string(kHostPrefix) + "-" + std::to_string(number); }

std::string PageUrl(std::string_view origin) {
    return std::string(origin) + "/" + std::string(kPageFolder) + "index.html";
}

std::size_t FindSceneUrl(std::string_view text, std::size_t from) {
    // The position returned counts from the start of `text`, not from `from`. A prefix that begins
    // no scene URL, such as a page's, is passed over.
    for (std::size_t at = text.find(kHostPrefix, from); at != std::string_view::npos;
         at = text.find(kHostPrefix, at + 1)) {
        const std::optional<std::string_view> path = PathOfUrl(text.substr(at));
        if (path && path->starts_with(kSceneFolder)) return at;
    }
    return std::string_view::npos;
}

std::string SceneUrl(std::string_view origin, const std::filesystem::path& absolutePath) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url(origin);
    url += '/';
    url += kSceneFolder;
    const std::string& bytes = absolutePath.native();
    // The leading slash is dropped, since the folder already ends with one and FileForUrl puts the
    // path back under "/": "/home/a b.x3d" becomes "scene/home/a%20b.x3d" after the origin.
    for (std::size_t i = bytes.empty() || bytes[0] != '/' ? 0 : 1; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (IsUnreserved(c)) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

std::optional<ServedRoot> RootOfUrl(std::string_view url) {
    const std::optional<std::string_view> inside = PathOfUrl(url);
    if (!inside) return std::nullopt;
    const std::string_view path = *inside;
    if (path.starts_with(kPageFolder)) return ServedRoot::Page;
    if (path.starts_with(kXiteFolder)) return ServedRoot::Xite;
    if (path.starts_with(kSceneFolder)) return ServedRoot::Scene;
    return std::nullopt;
}

const std::filesystem::path& RootPath(const ServedRoots& roots, ServedRoot root) {
    switch (root) {
        case ServedRoot::Page: return roots.page;
        case ServedRoot::Xite: return roots.xite;
        case ServedRoot::Scene: break;
    }
    return roots.scene;
}

std::optional<std::filesystem::path> FileForUrl(std::string_view url, const ServedRoots& roots) {
    const std::optional<ServedRoot> root = RootOfUrl(url);
    if (!root) return std::nullopt;
    std::string_view path = *PathOfUrl(url);
    // Query and fragment never name a part of the file.
    path = path.substr(0, std::min(path.find('?'), path.find('#')));
    if (*root == ServedRoot::Page) return Inside(roots.page, path.substr(kPageFolder.size()));
    if (*root == ServedRoot::Xite) return Inside(roots.xite, path.substr(kXiteFolder.size()));
    // An empty folder would match any file in LiesUnder, so this test must come before it.
    if (roots.scene.empty()) return std::nullopt;
    // The scene's folder is absolute: the URL holds its path from the root,
    // and only what lies below that folder may be served.
    const std::optional<std::filesystem::path> file = Inside("/", path.substr(kSceneFolder.size()));
    if (!file || !LiesUnder(*file, roots.scene)) return std::nullopt;
    return file;
}

bool LiesUnder(const std::filesystem::path& path, const std::filesystem::path& folder) {
    // Whole components are compared, so "/a/bc" does not lie under "/a/b", and a folder does not
    // lie under itself.
    const auto [folderEnd, pathAt] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return folderEnd == folder.end() && pathAt != path.end();
}

std::string_view MimeTypeFor(const std::filesystem::path& file) {
    // The size must equal the number of rows: a spare entry would hold two empty strings and give
    // a file without an extension an empty type.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 24> kTypes{{
        {".html", "text/html"},
        {".js", "text/javascript"},
        {".mjs", "text/javascript"},
        {".css", "text/css"},
        {".json", "application/json"},
        {".x3d", "model/x3d+xml"},
        {".x3dz", "model/x3d+xml"},
        {".x3dv", "model/x3d-vrml"},
        {".x3dvz", "model/x3d-vrml"},
        {".x3dj", "model/x3d+json"},
        {".wrl", "model/vrml"},
        {".wrz", "model/vrml"},
        {".gltf", "model/gltf+json"},
        {".glb", "model/gltf-binary"},
        {".obj", "model/obj"},
        {".stl", "model/stl"},
        {".ply", "model/ply"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},
        {".svg", "image/svg+xml"},
        {".wasm", "application/wasm"},
        {".ttf", "font/ttf"},
    }};
    // Just the last extension counts, so "a.x3d.gz" gets the default type.
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [known, type] : kTypes) {
        if (extension == known) return type;
    }
    return "application/octet-stream";
}

}  // namespace player
