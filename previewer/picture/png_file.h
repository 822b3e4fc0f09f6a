#pragma once
// PNG files read and written as pictures, with no toolkit: the command line
// looks at a reference before any window opens.

#include "picture.h"

#include <optional>
#include <string>

namespace pelorinpr {

// None when `path` is no readable PNG; `error` then says why.
std::optional<Picture> ReadPng(const std::string& path, std::string& error);
// "" when written, else why not.
std::string WritePng(const std::string& path, const Picture& picture);

}  // namespace pelorinpr
