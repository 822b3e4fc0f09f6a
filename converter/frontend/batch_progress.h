#pragma once
// What a headless batch shows while it runs: on a terminal one progress line
// that redraws, otherwise one line per file; failures on standard error,
// each line prefixed by its file; a summary at the end.

#include <cstddef>
#include <cstdio>
#include <string>

namespace brasswing {

class CBatchProgress {
public:
    // `columns` is the terminal's width, 0 when `out` is no terminal.
    CBatchProgress(std::size_t total, std::FILE* out, std::FILE* err, unsigned columns);
    CBatchProgress(const CBatchProgress&) = delete;
    CBatchProgress& operator=(const CBatchProgress&) = delete;

    // Standard output and error, redrawing when standard output is a terminal.
    static CBatchProgress ForStandardStreams(std::size_t total);

    // A file has ended; a failed one's output goes first, in one piece.
    void FileEnded(const std::string& path, bool converted, const std::string& output);
    // "N converted, M failed", on a line of its own.
    void Finish();

    std::size_t Failed() const { return m_failed; }

private:
    std::string ProgressLine(const std::string& path) const;
    void ClearLine();

    std::size_t m_total;
    std::size_t m_ended = 0;
    std::size_t m_failed = 0;
    std::FILE* m_out;
    std::FILE* m_err;
    unsigned m_columns;
    bool m_lineShown = false;
};

}  // namespace brasswing
