#pragma once
// Thrown when a source is not one the native path may compile by itself; the
// front end then hands it to the full compiler, which has the last word.

#include <stdexcept>
#include <string>

namespace native {

class Refusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace native
