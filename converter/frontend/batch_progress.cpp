/*
 * Counts the files of a batch as they end and reports them on two streams. FileEnded updates the
 * counts, writes a failed file's output to the error stream and then shows the counter with the
 * path; Finish prints the totals. m_lineShown records whether a progress line without a newline is
 * on the terminal, so that other text first clears it.
 */
#include "batch_progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <sstream>

namespace brasswing {
namespace {

// A width for a terminal that does not tell its own.
constexpr unsigned kDefaultColumns = 80;
// Carriage return to the first column, then the terminal sequence that erases to the end of the
// line.
constexpr const char* kEraseLine = "\r\033[K";

std::size_t CodePointCount(const std::string& text) {
    std::size_t count = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts
    // once.
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

// The end of the text in at most `width` code points, "..." in front when cut.
std::string TailFitting(const std::string& text, std::size_t width) {
    if (CodePointCount(text) <= width) return text;
    if (width <= 3) return std::string(width, '.');
    std::size_t keep = width - 3;
    std::size_t start = text.size();
    // Walks back from the end and counts only bytes that begin a character, so the cut never
    // splits one. With width 8, "scenes/a.x3d" keeps 5 and becomes "...a.x3d".
    while (start > 0 && keep > 0) {
        --start;
        if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80) --keep;
    }
    return "..." + text.substr(start);
}

}  // namespace

CBatchProgress::CBatchProgress(std::size_t total, std::FILE* out, std::FILE* err, unsigned columns)
    : m_total(total), m_out(out), m_err(err), m_columns(columns) {}

CBatchProgress CBatchProgress::ForStandardStreams(std::size_t total) {
    unsigned columns = 0;
    if (::isatty(STDOUT_FILENO) != 0) {
        winsize size{};
        columns = ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : kDefaultColumns;
    }
    // The class can be neither copied nor moved; returning an unnamed temporary constructs it
    // directly in the caller's object.
    return CBatchProgress(total, stdout, stderr, columns);
}

std::string CBatchProgress::ProgressLine(const std::string& path) const {
    const std::string total = std::to_string(m_total);
    std::string ended = std::to_string(m_ended);
    // Pads to the width of the total so the paths line up: "[  7/120] ". The ended count must not
    // have more digits than the total, because the unsigned subtraction would wrap.
    ended.insert(0, total.size() - ended.size(), ' ');
    const std::string counter = "[" + ended + "/" + total + "] ";
    if (m_columns == 0) return counter + path;
    // One character short of the width: a full line would wrap on some terminals.
    const std::size_t room = m_columns > counter.size() + 1 ? m_columns - counter.size() - 1 : 0;
    // With 80 columns and a counter of 10 characters, 69 remain for the path.
    return counter + TailFitting(path, room);
}

void CBatchProgress::ClearLine() {
    if (!m_lineShown) return;
    std::fputs(kEraseLine, m_out);
    std::fflush(m_out);
    m_lineShown = false;
}

void CBatchProgress::FileEnded(const std::string& path, bool converted, const std::string& output) {
    ++m_ended;
    if (!converted) {
        ++m_failed;
        // Clears and flushes before the error stream is written, or the failure would start behind
        // the progress line when both share a terminal.
        ClearLine();
        std::ostringstream block;
        std::istringstream lines(output);
        // Every line gets the path, even an empty one, and the block goes out in a single call.
        for (std::string line; std::getline(lines, line);) block << path << ':' << (line.empty() ? "" : " ") << line << '\n';
        if (output.empty()) block << path << ": failed\n";
        std::fputs(block.str().c_str(), m_err);
        std::fflush(m_err);
    }
    if (m_columns == 0) {
        std::fprintf(m_out, "%s\n", ProgressLine(path).c_str());
    } else {
        std::fprintf(m_out, "%s%s", kEraseLine, ProgressLine(path).c_str());
        m_lineShown = true;
    }
    std::fflush(m_out);
}

void CBatchProgress::Finish() {
    ClearLine();
    std::fprintf(m_out, "%zu converted, %zu failed\n", m_ended - m_failed, m_failed);
    std::fflush(m_out);
}

}  // namespace brasswing
