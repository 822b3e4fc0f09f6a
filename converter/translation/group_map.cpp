/*
 * Counts each key in one vector entry, which the index finds by position on later additions.
 */
#include "converter/translation/group_map.h"

namespace brasswing {

void GroupMap::Add(std::string_view key) {
    auto [position, inserted] = m_index.try_emplace(std::string(key), m_entries.size());
    if (inserted) m_entries.push_back(Entry{position->first, 0});
    ++m_entries[position->second].count;
}

}  // namespace brasswing
