#pragma once

#include <string_view>

namespace platform {

// Writes every byte to the file descriptor, going on after interrupted or
// partial writes; false on an error or a write that makes no progress.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace platform
