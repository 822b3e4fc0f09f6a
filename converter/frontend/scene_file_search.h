#pragma once
// Finding the scene files of a batch: every file whose name ends in x3d, in
// the order the folder search returns the entries, sub-folders depth first.

#include <list>
#include <string>

namespace brasswing {

// The search pattern for a folder as typed: a "/" is added unless the text
// ends in a slash or a backslash, then "*"; an empty text gives "/*".
std::string MakeSearchPattern(const std::string& folder);

// Appends to the target's tail the full path of every scene file the pattern's
// search finds; with recurse, also those of sub-folders, skipping any whose
// name holds "svn". Nothing is sorted or de-duplicated.
void CollectSceneFiles(std::list<std::string>& target, const std::string& pattern, bool recurse);

// What the user is told when a folder as typed gives no scene file; when the
// folder itself cannot be searched, the system's reason follows on a line
// of its own.
std::string NoSceneFilesText(const std::string& folder);

}  // namespace brasswing
