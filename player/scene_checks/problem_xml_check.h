#pragma once
// Whether a scene file in an XML encoding is well-formed, and where it is
// not. The page's parser only says that it could not read the file; the
// author needs the line. Read without the network, without loading a DTD
// and without expanding entities; gzip is inflated as it is read.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace player {

struct XmlFault {
    int line = 0;
    int column = 0;
    std::string reason;
};

// Files the check applies to: .x3d, .x3dz, and either with .gz after it.
bool IsXmlSceneFile(const std::filesystem::path& file);

// The first fault of the file's XML; nothing when it is well-formed or
// cannot be read (its reader says why), or when `stopped` says so before
// the end. Time and memory grow with the file's size, not faster.
std::optional<XmlFault> XmlFaultOf(const std::filesystem::path& file, const std::function<bool()>& stopped = {});

}  // namespace player
