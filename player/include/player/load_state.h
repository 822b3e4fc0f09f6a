#pragma once
// How the last load went, as IX3DBrowser::GetLoadState reports it: hosts
// read its number, so each value keeps the number it has.

namespace player {

enum class LoadState { Loading = 0, Shown = 1, Failed = 2 };

}  // namespace player
