#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace reloadtool {

// Runs one sender command line (without the program name); returns the exit
// status: 0 sent, 1 nobody took it, 2 usage.
int RunReloadCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace reloadtool
