#pragma once
// What the player remembers for the life of the process, across its
// instances: the avatar state a scene saved through the avatar contract, and
// the last user view of each scene file, so that an instance loading the
// same file as an earlier one starts where the user left it. Views are the
// page's own JSON text; this side only keeps them.

#include <filesystem>
#include <map>
#include <string>

namespace player {

class ViewMemory {
public:
    static ViewMemory& Instance();

    void SaveAvatar(std::string view) { m_savedAvatar = std::move(view); }
    const std::string& SavedAvatar() const { return m_savedAvatar; }

    // Only a real view replaces the file's: an instance that showed nothing
    // (a load that failed or had not ended) leaves the last real one.
    void RememberView(const std::filesystem::path& scene, std::string view);
    std::string ViewOf(const std::filesystem::path& scene) const;
    // The next instance of the file starts at the scene's own view.
    void ForgetView(const std::filesystem::path& scene) { m_views.erase(scene); }

private:
    std::string m_savedAvatar;
    std::map<std::filesystem::path, std::string> m_views;
};

}  // namespace player
