#include "problem_reading.h"

#include "regular_file.h"
#include "scheme_files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace player {
namespace {

constexpr std::string_view kWorldMarker = "world url is '";
// Larger files are not searched for a place: the message stands without one.
constexpr std::uintmax_t kMaxSearchedBytes = 64u << 20;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The tokens between `quote` characters, in order.
std::vector<std::string> Quoted(std::string_view text, char quote) {
    std::vector<std::string> tokens;
    for (std::size_t open = text.find(quote); open != std::string_view::npos;) {
        const std::size_t close = text.find(quote, open + 1);
        if (close == std::string_view::npos) break;
        if (close > open + 1) tokens.emplace_back(text.substr(open + 1, close - open - 1));
        open = text.find(quote, close + 1);
    }
    return tokens;
}

// What the file cannot be read for; "" when it can.
std::string UnreadableBecause(const std::filesystem::path& file) {
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) return "It is a folder.";
    std::string why;
    const int fd = OpenRegularFile(file, why);
    if (fd < 0) return why;
    ::close(fd);
    return "";
}

// The whole file when it is a regular file of at most `limit` bytes, else "".
std::string ContentUpTo(const std::filesystem::path& file, std::uintmax_t limit) {
    std::string why;
    const int fd = OpenRegularFile(file, why);
    if (fd < 0) return "";
    std::string text;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && static_cast<std::uintmax_t>(status.st_size) <= limit) {
        text.resize(static_cast<std::size_t>(status.st_size));
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t count = ::read(fd, text.data() + done, text.size() - done);
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) break;
            done += static_cast<std::size_t>(count);
        }
        text.resize(done);
    }
    ::close(fd);
    return text;
}

// The ways a name stands in an X3D file, in the order they are tried: a
// value given to a field, a DEF name, an element, a field.
std::vector<std::string> Needles(std::string_view text, const std::vector<std::string>& written) {
    std::vector<std::string> needles = written;
    const std::vector<std::string> names = Quoted(text, '\'');
    const std::vector<std::string> values = Quoted(text, '"');
    for (const std::string& name : names) {
        for (const std::string& value : values) {
            needles.push_back(name + "=\"" + value + "\"");
            needles.push_back(name + "='" + value + "'");
        }
    }
    for (const std::string& name : names) {
        needles.push_back("DEF=\"" + name + "\"");
        needles.push_back("DEF='" + name + "'");
    }
    for (const std::string& name : names) {
        for (const char* after : {" ", ">", "/", "\n", "\t", "\r"}) needles.push_back("<" + name + after);
    }
    for (const std::string& name : names) needles.push_back(" " + name + "=");
    return needles;
}

// Line and column, from 1, of `offset` in `content`.
std::pair<int, int> LineAndColumn(const std::string& content, std::size_t offset) {
    const std::size_t lineStart = offset == 0 ? std::string::npos : content.rfind('\n', offset - 1);
    const auto line = 1 + std::count(content.begin(), content.begin() + static_cast<long>(offset), '\n');
    const std::size_t column = offset - (lineStart == std::string::npos ? 0 : lineStart + 1) + 1;
    return {static_cast<int>(line), static_cast<int>(column)};
}

bool EndsWithUrl(std::string_view name) {
    if (name.size() < 3) return false;
    const std::string_view tail = name.substr(name.size() - 3);
    return (tail[0] == 'u' || tail[0] == 'U') && tail[1] == 'r' && tail[2] == 'l';
}

// Whether `address` stands at `at` as a value of its own, not inside a
// longer name.
bool StandsAlone(const std::string& content, std::size_t at, std::size_t size) {
    const char before = at > 0 ? content[at - 1] : ' ';
    const char after = at + size < content.size() ? content[at + size] : ' ';
    return std::strchr("\"'; \t\r\n[", before) != nullptr && std::strchr("\"'& \t\r\n]", after) != nullptr;
}

// Where the element starts whose url attribute (url, frontUrl...) holds
// the value at `at`; npos when it stands elsewhere (a comment, a meta's
// content).
std::size_t ElementOfUrlValue(const std::string& content, std::size_t at) {
    const std::size_t comment = content.rfind("<!--", at);
    if (comment != std::string::npos && content.find("-->", comment) > at) return std::string::npos;
    const std::size_t open = content.rfind('<', at);
    if (open == std::string::npos || std::isalpha(static_cast<unsigned char>(content[open + 1])) == 0)
        return std::string::npos;
    if (content.find('>', open) < at) return std::string::npos;
    std::size_t equals = content.rfind('=', at);
    if (equals == std::string::npos || equals < open) return std::string::npos;
    while (equals > open && IsSpace(content[equals - 1])) --equals;
    std::size_t name = equals;
    while (name > open && !IsSpace(content[name - 1])) --name;
    return EndsWithUrl(std::string_view(content).substr(name, equals - name)) ? open : std::string::npos;
}

// Where the element starts whose url field holds `addresses` (the first
// of them in a url attribute, the others in the same element when they
// can be); failing that, where the first stands as a value of its own (a
// file of another encoding); npos when nowhere. Only from `from` on.
std::size_t UrlElementOffset(const std::string& content, const std::vector<std::string>& addresses,
                             std::size_t from) {
    if (addresses.empty() || addresses.front().empty()) return std::string::npos;
    const std::string& first = addresses.front();
    std::size_t loose = std::string::npos;
    std::size_t element = std::string::npos;
    for (std::size_t at = content.find(first, from); at != std::string::npos; at = content.find(first, at + 1)) {
        if (!StandsAlone(content, at, first.size())) continue;
        if (loose == std::string::npos) loose = at;
        const std::size_t open = ElementOfUrlValue(content, at);
        if (open == std::string::npos) continue;
        if (element == std::string::npos) element = open;
        const std::size_t close = content.find('>', at);
        const std::string_view tag = std::string_view(content).substr(open, close == std::string::npos ? close : close - open);
        if (std::all_of(addresses.begin(), addresses.end(),
                        [&](const std::string& address) { return tag.find(address) != std::string_view::npos; }))
            return open;
    }
    return element != std::string::npos ? element : loose;
}

}  // namespace

ProblemReader::ProblemReader(std::filesystem::path scene) : m_scene(std::move(scene)), m_folder(m_scene.parent_path()) {}

std::string ProblemReader::NameOf(const std::filesystem::path& file) const {
    const std::filesystem::path relative = m_folder.empty() ? std::filesystem::path() : file.lexically_relative(m_folder);
    if (relative.empty() || *relative.begin() == "..") return file.string();
    return relative.string();
}

Problem ProblemReader::AboutScene(Severity severity, std::string text, int line, int column) const {
    return {severity, NameOf(m_scene), line, column, std::move(text)};
}

ProblemReader::Mapped ProblemReader::MapUrls(std::string_view text) const {
    const ServedRoots roots{{}, {}, m_folder};
    Mapped mapped;
    mapped.world = m_scene;
    std::size_t done = 0;
    for (std::size_t at = FindSceneUrl(text); at != std::string_view::npos; at = FindSceneUrl(text, done)) {
        const char before = at > 0 ? text[at - 1] : ' ';
        const bool quoted = before == '\'' || before == '"';
        std::size_t end = at;
        while (end < text.size() && (quoted ? text[end] != before : !IsSpace(text[end]))) ++end;
        std::string_view url = text.substr(at, end - at);
        // X_ITE ends some quoted URLs with the message's own colon.
        if (quoted) {
            while (!url.empty() && url.back() == ':') url.remove_suffix(1);
        } else {
            while (!url.empty() && std::strchr(":.,;)", url.back()) != nullptr) url.remove_suffix(1);
        }
        mapped.text += text.substr(done, at - done);
        done = at + url.size();
        if (quoted) done = end;
        const std::optional<std::filesystem::path> file = FileForUrl(url, roots);
        if (!file) {
            // Outside the scene's folder: the path it names, never touched
            // here; the player's own address would mean nothing to the author.
            const std::optional<std::filesystem::path> outside = FileForUrl(url, {{}, {}, "/"});
            mapped.text += outside ? std::string_view(outside->native()) : url;
            continue;
        }
        mapped.text += NameOf(*file);
        if (text.substr(0, at).ends_with(kWorldMarker)) mapped.world = *file;
        if (!UnreadableBecause(*file).empty()) mapped.unread.push_back(*file);
    }
    mapped.text += text.substr(done);
    return mapped;
}

Problem ProblemReader::Read(Severity severity, std::string_view text) {
    Mapped mapped = MapUrls(text);
    std::vector<std::string> written;
    for (const std::filesystem::path& file : mapped.unread) {
        written.push_back(file.lexically_relative(mapped.world.parent_path()).generic_string());
        mapped.text += "; " + file.string() + ": " + UnreadableBecause(file);
    }
    // What a script prints is its own text, not a place in the file.
    const auto [line, column] =
        severity == Severity::Info ? std::pair(0, 0) : Locate(mapped.world, mapped.text, Needles(mapped.text, written));
    return {severity, NameOf(mapped.world), line, column, std::move(mapped.text)};
}

std::pair<int, int> ProblemReader::Locate(const std::filesystem::path& file, const std::string& message,
                                          const std::vector<std::string>& needles) {
    const std::string& content = TextOf(file);
    const auto firstFrom = [&](std::size_t from) {
        for (const std::string& needle : needles) {
            const std::size_t at = needle.empty() ? std::string::npos : content.find(needle, from);
            if (at != std::string::npos) return at;
        }
        return std::string::npos;
    };
    const auto placed = m_placed.find({file, message});
    std::size_t at = placed == m_placed.end() ? std::string::npos : firstFrom(placed->second + 1);
    // Told more often than the file holds the name: at its first place again.
    if (at == std::string::npos) at = firstFrom(0);
    if (at == std::string::npos) return {0, 0};
    m_placed[{file, message}] = at;
    // A needle may start with the blank before a field's name.
    return LineAndColumn(content, IsSpace(content[at]) ? at + 1 : at);
}

Problem ProblemReader::AboutUrlField(Severity severity, std::string text, std::string_view worldUrl,
                                     const std::vector<std::string>& addresses) {
    const ServedRoots roots{{}, {}, m_folder};
    const std::filesystem::path world = FileForUrl(worldUrl, roots).value_or(m_scene);
    const std::string& content = TextOf(world);
    const auto placed = m_placed.find({world, text});
    // Told again: an element after the end of the one given before.
    const std::size_t after = placed == m_placed.end() ? std::string::npos : content.find('>', placed->second);
    std::size_t element = after == std::string::npos ? std::string::npos : UrlElementOffset(content, addresses, after);
    if (element == std::string::npos) element = UrlElementOffset(content, addresses, 0);
    if (element == std::string::npos) return {severity, NameOf(world), 0, 0, std::move(text)};
    m_placed[{world, text}] = element;
    const auto [line, column] = LineAndColumn(content, element);
    return {severity, NameOf(world), line, column, std::move(text)};
}

Problem ProblemReader::AboutFileAt(Severity severity, std::string text, std::string_view fileUrl, int line,
                                   int column) const {
    const std::optional<std::filesystem::path> file = FileForUrl(fileUrl, {{}, {}, m_folder});
    if (!file) return AboutScene(severity, std::move(text));
    return {severity, NameOf(*file), line, column, std::move(text)};
}

const std::string& ProblemReader::TextOf(const std::filesystem::path& file) {
    const auto known = m_texts.find(file);
    if (known != m_texts.end()) return known->second;
    return m_texts[file] = ContentUpTo(file, kMaxSearchedBytes);
}

}  // namespace player
