#include "compiler_settings.h"

#include "platform/file_status.h"
#include "platform/install_layout.h"
#include "platform/settings_hive.h"

namespace brasswing {
namespace {

// Values of this size or more are not taken: the stored path must fit 399 bytes with its zero.
constexpr std::size_t kValueBufferSize = 400;

}  // namespace

// The front end installed with the converter, wherever the copy was unpacked.
std::string DefaultCompilerPath() { return platform::PathFromProgram(BRASSWING_COMPILER_FROM_PROGRAM).string(); }

std::string GetCompilerPath() {
    const auto key = platform::HiveKey::Open(platform::HiveRoot::LocalMachine, kCompilerKeyPath);
    if (!key) return DefaultCompilerPath();
    const auto size = key->QueryValueSize(kCompilerValueName);
    if (!size || *size >= kValueBufferSize) return DefaultCompilerPath();
    const auto bytes = key->QueryValue(kCompilerValueName, kValueBufferSize - 1);
    if (!bytes) return DefaultCompilerPath();
    return platform::TextFromValueBytes(*bytes);
}

void SetCompilerPath(const std::string& path) {
    auto key = platform::HiveKey::Open(platform::HiveRoot::LocalMachine, kCompilerKeyPath);
    if (!key) key = platform::HiveKey::Create(platform::HiveRoot::LocalMachine, kCompilerKeyPath);
    if (!key) return;
    key->SetValue(kCompilerValueName, std::string_view(path.c_str(), path.size() + 1));
}

bool IsCompilerConfigured() { return platform::GetFileStatus(GetCompilerPath()); }

}  // namespace brasswing
