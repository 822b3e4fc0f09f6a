/*
 * Reads what Linux tells of a process under /proc, afresh on each call.
 */
#include "process_memory.h"

#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace player {
namespace {

// Linux keeps 15 bytes of a process's name, one fewer than WebKitWebProcess has.
constexpr const char* kWebProcessName = "WebKitWebProces";  // as the system cuts it

// A file that can't be opened gives an empty string, which both callers find unparsable and answer
// with false or nothing.
std::string ProcFile(pid_t pid, const char* name) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

bool IsOwnWebProcess(pid_t pid) {
    if (pid <= 0 || pid == ::getpid()) return false;
    // "PID (NAME) STATE PPID ...": the name may hold blanks and parentheses.
    const std::string stat = ProcFile(pid, "stat");
    const std::size_t open = stat.find('(');
    // The last parenthesis ends the name: in "12 (a) b) S 7" the name is "a) b", and the state and
    // parent are read after it.
    const std::size_t close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    std::istringstream rest(stat.substr(close + 1));
    std::string state;
    pid_t parent = 0;
    rest >> state >> parent;
    return stat.substr(open + 1, close - open - 1) == kWebProcessName && parent == ::getpid();
}

std::optional<std::uint64_t> ResidentBytes(pid_t pid) {
    // "SIZE RESIDENT ..." in pages.
    std::istringstream statm(ProcFile(pid, "statm"));
    std::uint64_t size = 0;
    std::uint64_t resident = 0;
    if (!(statm >> size >> resident)) return std::nullopt;
    return resident * static_cast<std::uint64_t>(::sysconf(_SC_PAGE_SIZE));
}

}  // namespace player
