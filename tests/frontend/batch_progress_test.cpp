/*
 * Checks the text that CBatchProgress writes to its output and error streams as files end. A width
 * of 0 gives plain lines, any other width in these tests gives one line redrawn in place.
 */
#include "converter/frontend/batch_progress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

// An in-memory stream whose text can be read back at any time.
class Captured {
public:
    Captured() : m_file(std::tmpfile(), &std::fclose) {}
    std::FILE* File() const { return m_file.get(); }
    std::string Text() const {
        // Pushes out what is still buffered before reading. Reading to the end leaves the position
        // there, so later writes are appended.
        std::fflush(m_file.get());
        std::string text;
        std::rewind(m_file.get());
        // c is an int so that a byte of 0xFF is not taken for EOF.
        for (int c; (c = std::fgetc(m_file.get())) != EOF;) text += static_cast<char>(c);
        return text;
    }

private:
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_file;
};

TEST(BatchProgress, WithoutATerminalOneLinePerFileAndFailuresPrefixedByTheirFile) {
    Captured out, err;
    brasswing::CBatchProgress progress(12, out.File(), err.File(), 0);
    progress.FileEnded("/s/a.x3d", true, "chatter of a good compile\n");
    // The empty line in this output becomes the prefix without a trailing space.
    progress.FileEnded("/s/bad.x3d", false, "Failed to load /s/bad.x3d\nreason\n\nError in compiling: /s/bad.as\n");
    progress.FileEnded("/s/quiet.x3d", false, "");
    progress.Finish();
    EXPECT_EQ(out.Text(), "[ 1/12] /s/a.x3d\n[ 2/12] /s/bad.x3d\n[ 3/12] /s/quiet.x3d\n1 converted, 2 failed\n");
    EXPECT_EQ(err.Text(),
              "/s/bad.x3d: Failed to load /s/bad.x3d\n/s/bad.x3d: reason\n/s/bad.x3d:\n"
              "/s/bad.x3d: Error in compiling: /s/bad.as\n/s/quiet.x3d: failed\n");
    EXPECT_EQ(progress.Failed(), 2u);
}

TEST(BatchProgress, OnATerminalTheLineRedrawsAndFitsTheWidth) {
    Captured out, err;
    brasswing::CBatchProgress progress(120, out.File(), err.File(), 30);
    progress.FileEnded("/s/a.x3d", true, "");
    // Too long for its 19 columns, so the end is kept: "..." and 16 characters, with ä counted as
    // one column though it takes two bytes.
    progress.FileEnded("/scenes/a/long/way/down/bäume.x3d", true, "");
    progress.FileEnded("/s/bad.x3d", false, "why\n");
    EXPECT_EQ(err.Text(), "/s/bad.x3d: why\n");
    progress.Finish();
    // 30 columns: "[  2/120] " (10), 19 for the path, one left free.
    EXPECT_EQ(out.Text(),
              "\r\033[K[  1/120] /s/a.x3d"
              "\r\033[K[  2/120] ...y/down/bäume.x3d"
              "\r\033[K"  // erased before the failure goes out
              "\r\033[K[  3/120] /s/bad.x3d"
              "\r\033[K2 converted, 1 failed\n");
}

}  // namespace
