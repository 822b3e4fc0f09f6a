#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace hivetool {

// Runs one hive command line (without the program name); returns the exit status.
int RunHiveCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace hivetool
