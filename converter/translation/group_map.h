#pragma once
// The groups of one element's children: key -> number of children, in the
// order each key first appears among the children.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace brasswing {

class GroupMap {
public:
    struct Entry {
        std::string key;
        std::size_t count = 0;
    };

    void Add(std::string_view key);
    std::size_t Size() const { return m_entries.size(); }
    bool Empty() const { return m_entries.empty(); }
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
    std::unordered_map<std::string, std::size_t> m_index;
};

}  // namespace brasswing
