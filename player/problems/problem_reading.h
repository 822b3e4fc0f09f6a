#pragma once
// Turns what the page says into a problem the author can act on. X_ITE
// names files by the player's URLs and places by node type, DEF name or
// field, never by line: the URLs become paths relative to the scene's
// folder, a file that could not be read is named as it lies on disk with
// the reason, and the place becomes the line and column where the name
// first occurs in the file, where it can be found. The same message told
// again is placed at the next occurrence: two identical mistakes show at
// their two places.

#include "problem.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace player {

class ProblemReader {
public:
    // `scene`: the scene file where it really lies; its folder is the one
    // the player serves.
    explicit ProblemReader(std::filesystem::path scene);

    Problem Read(Severity severity, std::string_view text);
    // A problem of the scene file itself, at a place when one is known.
    Problem AboutScene(Severity severity, std::string text, int line = 0, int column = 0) const;

    // A problem of a url field, placed at the element whose field holds
    // `addresses` in the file the player serves at `worldUrl`.
    Problem AboutUrlField(Severity severity, std::string text, std::string_view worldUrl,
                          const std::vector<std::string>& addresses);

    // A problem the page has placed itself, in the file the player serves
    // at `fileUrl`.
    Problem AboutFileAt(Severity severity, std::string text, std::string_view fileUrl, int line, int column) const;

    // A file's name as the author sees it: relative to the scene's folder
    // when it lies below it, else as it is.
    std::string NameOf(const std::filesystem::path& file) const;

private:
    struct Mapped {
        std::string text;
        std::filesystem::path world;                // the file the message says it is about
        std::vector<std::filesystem::path> unread;  // files named that cannot be read
    };
    Mapped MapUrls(std::string_view text) const;
    // Where the first of `needles` occurs in `file`, after the place given
    // to the same `message` before when there is one: line and column from 1.
    std::pair<int, int> Locate(const std::filesystem::path& file, const std::string& message,
                               const std::vector<std::string>& needles);
    const std::string& TextOf(const std::filesystem::path& file);

    std::filesystem::path m_scene;
    std::filesystem::path m_folder;
    std::map<std::filesystem::path, std::string> m_texts;  // read once per load
    // The offset each message was last placed at, by file and text.
    std::map<std::pair<std::filesystem::path, std::string>, std::size_t> m_placed;
};

}  // namespace player
