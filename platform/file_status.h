#pragma once

#include <string>

namespace platform {

// True when the file system reports a status for the path: a file, a folder or anything else.
bool GetFileStatus(const std::string& path);

}  // namespace platform
