#pragma once
// The collection of real X3D files written by others, beside the project.

#include "converter/pipeline/xml_parser.h"
#include "platform/message_box.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace translation_test {

inline std::filesystem::path CorpusRoot() { return X3DTOOLS_CORPUS_DIR; }

// Every .x3d file under the corpus, sorted; empty when the corpus is absent.
inline std::vector<std::filesystem::path> CorpusFiles() {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path root = CorpusRoot() / "x3d";
    if (!std::filesystem::is_directory(root)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().extension() == ".x3d") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

struct Translation {
    bool loaded = false;
    std::vector<std::string> messages;
    std::string sourcePath;
};

// Loads a copy of the file in `dir` and writes its source there, as the
// conversion job does before it compiles; the shared corpus stays untouched.
inline Translation TranslateCopy(const std::filesystem::path& file, const testing_support::TempDir& dir) {
    const std::string input = dir / file.filename().string();
    std::filesystem::copy_file(file, input, std::filesystem::copy_options::overwrite_existing);
    platform::RecordingMessageSink sink;
    platform::ScopedMessageSink scoped(sink);
    brasswing::CXmlParser job(input);
    Translation result;
    result.loaded = job.LoadDocument();
    if (result.loaded) job.WriteSceneFile();
    result.messages = sink.texts;
    result.sourcePath = job.AsPath();
    return result;
}

}  // namespace translation_test
