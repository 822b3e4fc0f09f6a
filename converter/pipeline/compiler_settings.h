#pragma once
// Where the converter finds its compiler: a path kept in the settings hive,
// read afresh on every call so a newly stored path counts at once.

#include <string>

namespace brasswing {

inline constexpr const char* kCompilerKeyPath = "Software\\Pelorin\\drellstudio\\swf";
inline constexpr const char* kCompilerValueName = "compPath";

std::string DefaultCompilerPath();
std::string GetCompilerPath();
void SetCompilerPath(const std::string& path);
bool IsCompilerConfigured();

}  // namespace brasswing
