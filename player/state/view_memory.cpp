/*
 * Keeps the views in one map for the whole process, keyed by the scene's path.
 */
#include "view_memory.h"

namespace player {

ViewMemory& ViewMemory::Instance() {
    static ViewMemory memory;
    return memory;
}

void ViewMemory::RememberView(const std::filesystem::path& scene, std::string view) {
    if (view.empty() || view == "null") return;
    m_views[scene] = std::move(view);
}

// Empty means no view is kept; RememberView stores no empty one.
std::string ViewMemory::ViewOf(const std::filesystem::path& scene) const {
    const auto found = m_views.find(scene);
    return found == m_views.end() ? std::string() : found->second;
}

}  // namespace player
