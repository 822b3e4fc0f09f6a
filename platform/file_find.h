#pragma once
// A folder search with the visible behaviour of the Windows file finder: the
// entries of one folder whose names match the pattern's last component ('*'
// and '?' wildcards, everything else literal, a backslash too), in the order
// the system returns them, "." and ".." included.

#include <dirent.h>

#include <optional>
#include <string>

namespace platform {

class CFileFind {
public:
    CFileFind() = default;
    ~CFileFind() { Close(); }
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    // Starts a search; false when the folder cannot be read or no entry matches.
    bool FindFile(const std::string& pattern);
    // Moves to the next entry; the result tells whether a further one follows.
    bool FindNextFile();
    // The pattern's folder, made absolute and lexically normalised, joined with the entry's name.
    std::string GetFilePath() const;
    std::string GetFileName() const;
    // A link to a folder counts as a folder, as a linked folder's attributes do on Windows.
    bool IsDirectory() const;
    bool IsSymbolicLink() const;
    void Close();

private:
    struct Entry {
        std::string name;
        bool directory = false;
        bool link = false;
    };

    std::optional<Entry> ReadMatchingEntry();

    DIR* m_dir = nullptr;
    std::string m_root;
    std::string m_wildcard;
    std::optional<Entry> m_current;
    std::optional<Entry> m_next;
};

// Windows wildcard matching: '*' any run of characters, '?' one character.
bool MatchesWildcard(const std::string& name, const std::string& wildcard);

}  // namespace platform
