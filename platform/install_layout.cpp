#include "install_layout.h"

#include <dlfcn.h>

#include <system_error>

namespace platform {
namespace {

std::filesystem::path Beside(const std::filesystem::path& file, std::string_view relative) {
    if (file.empty()) return {};
    return (file.parent_path() / relative).lexically_normal();
}

}  // namespace

std::filesystem::path RunningProgramPath() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program;
}

std::filesystem::path PathFromProgram(std::string_view relative) { return Beside(RunningProgramPath(), relative); }

std::filesystem::path PathFromFileHolding(const void* address, std::string_view relative) {
    Dl_info info{};
    if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
    std::error_code error;
    // The loader names a library as it was asked for; a link to it must not
    // move what lies beside it.
    const std::filesystem::path file = std::filesystem::canonical(info.dli_fname, error);
    return error ? std::filesystem::path() : Beside(file, relative);
}

}  // namespace platform
