/*
 * Turns the player's answers about viewpoints and navigation into what the View menu shows. A
 * viewpoint's text is put on one line, then cut, then has its ampersands doubled; the cut comes
 * before the doubling so that it counts shown characters and cannot split a pair. The navigation
 * answer becomes flags and an index in the order of kNavigationTypes.
 */
#include "view_menu_model.h"

#include "string_table.h"

#include <algorithm>
#include <cstdio>

namespace pelorinpr {
namespace {

// A description may run to paragraphs; a menu item shows the start.
constexpr std::size_t kMaxMenuTextChars = 60;

std::string OneLine(std::string_view text) {
    std::string line;
    for (const char c : text) {
        if (c == '\t' || c == '\n' || c == '\r') {
            // A run of breaks and tabs gives one space: "Top\r\n\tview" becomes "Top view".
            if (!line.empty() && line.back() != ' ') line += ' ';
        } else {
            line += c;
        }
    }
    const std::size_t first = line.find_first_not_of(' ');
    // Text of blanks alone comes back empty, which sends ViewpointMenuText on to its next choice.
    if (first == std::string::npos) return {};
    line.erase(line.find_last_not_of(' ') + 1);
    line.erase(0, first);
    return line;
}

// Cut at a character boundary, the cut marked.
std::string Shortened(std::string text) {
    std::size_t chars = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // UTF-8 continuation bytes are not counted, so the cut falls before a character's first
        // byte.
        if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
        if (++chars > kMaxMenuTextChars) {
            text.resize(at);
            return text + "\xE2\x80\xA6";
        }
    }
    return text;
}

// A menu takes "&" as the mark of the next letter's key, and a tab as the
// start of a shortcut.
std::string WithoutMnemonics(std::string_view text) {
    std::string plain;
    for (const char c : text) {
        plain += c;
        if (c == '&') plain += '&';
    }
    return plain;
}

}  // namespace

std::string ViewpointMenuText(const ViewpointNames& viewpoint, int index) {
    std::string text = OneLine(viewpoint.description);
    if (text.empty()) text = OneLine(viewpoint.name);
    if (text.empty()) {
        char unnamed[64];
        std::snprintf(unnamed, sizeof unnamed, kUnnamedViewpoint, index + 1);
        return unnamed;
    }
    return WithoutMnemonics(Shortened(std::move(text)));
}

NavigationChoice ReadNavigationChoice(std::string_view allowed, std::string_view current) {
    NavigationChoice choice;
    for (std::size_t start = 0; start < allowed.size();) {
        // The last word has no space after it: find gives npos, and min turns that into the end of
        // the text. For "WALK FLY" the words end at 4 and 8.
        const std::size_t end = std::min(allowed.find(' ', start), allowed.size());
        const std::string_view type = allowed.substr(start, end - start);
        const auto found = std::find(kNavigationTypes.begin(), kNavigationTypes.end(), type);
        if (found != kNavigationTypes.end()) choice.allowed[static_cast<std::size_t>(found - kNavigationTypes.begin())] = true;
        start = end + 1;
    }
    const auto found = std::find(kNavigationTypes.begin(), kNavigationTypes.end(), current);
    if (found != kNavigationTypes.end()) choice.current = static_cast<int>(found - kNavigationTypes.begin());
    return choice;
}

}  // namespace pelorinpr
