/*
 * Lists the entries of one folder whose names match a wildcard, reading one match ahead. FindFile
 * opens the folder and finds the first match without making it current. FindNextFile makes the
 * waiting match current and looks for another, so the getters give empty or false results until it
 * has been called once, and the entry it made current when it returned false must still be
 * handled.
 */
#include "file_find.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace platform {
namespace {

// The folder part of a pattern as the finder reports it: absolute, without
// "." or ".." steps, and without a trailing slash except for the root.
std::string AbsoluteFolder(const std::string& folder) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(folder, error);
    if (error) return {};
    // Works on the text alone: "/a/b/.." becomes "/a/", and the loop then cuts it to "/a".
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    return (folder == "/" ? folder : folder + "/") + name;
}

}  // namespace

// Only the latest '*' is remembered; on a mismatch it takes one more character and matching
// restarts behind it. With "abcbd" against "a*bd", 'c' fails against 'd', and the star grows until
// it holds "bc".
bool MatchesWildcard(const std::string& name, const std::string& wildcard) {
    std::size_t n = 0;
    std::size_t w = 0;
    std::size_t starAt = std::string::npos;
    std::size_t resumeAt = 0;
    while (n < name.size()) {
        if (w < wildcard.size() && (wildcard[w] == '?' || wildcard[w] == name[n])) {
            ++n;
            ++w;
        } else if (w < wildcard.size() && wildcard[w] == '*') {
            starAt = w++;
            resumeAt = n;
        } else if (starAt != std::string::npos) {
            w = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (w < wildcard.size() && wildcard[w] == '*') ++w;
    return w == wildcard.size();
}

bool CFileFind::FindFile(const std::string& pattern) {
    Close();
    const std::size_t slash = pattern.rfind('/');
    // No slash means the working folder; a slash only at the start, as in "/x*", means the root.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : pattern.substr(0, slash);
    m_wildcard = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    m_root = AbsoluteFolder(folder);
    if (m_root.empty()) return false;
    m_dir = ::opendir(m_root.c_str());
    if (m_dir == nullptr) return false;
    m_next = ReadMatchingEntry();
    if (!m_next) Close();
    return m_next.has_value();
}

bool CFileFind::FindNextFile() {
    m_current = std::move(m_next);
    m_next = m_dir != nullptr ? ReadMatchingEntry() : std::nullopt;
    return m_next.has_value();
}

std::optional<CFileFind::Entry> CFileFind::ReadMatchingEntry() {
    while (const dirent* raw = ::readdir(m_dir)) {
        Entry entry{raw->d_name};
        if (!MatchesWildcard(entry.name, m_wildcard)) continue;
        const std::string full = JoinPath(m_root, entry.name);
        struct stat st {};
        entry.link = ::lstat(full.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
        // Unlike lstat, stat follows the link, so a dangling link is a link but no folder.
        entry.directory = ::stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        return entry;
    }
    return std::nullopt;
}

std::string CFileFind::GetFilePath() const {
    return m_current ? JoinPath(m_root, m_current->name) : std::string();
}

std::string CFileFind::GetFileName() const { return m_current ? m_current->name : std::string(); }

bool CFileFind::IsDirectory() const { return m_current && m_current->directory; }

bool CFileFind::IsSymbolicLink() const { return m_current && m_current->link; }

void CFileFind::Close() {
    if (m_dir != nullptr) ::closedir(m_dir);
    m_dir = nullptr;
    m_current.reset();
    m_next.reset();
}

}  // namespace platform
