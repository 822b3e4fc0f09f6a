/*
 * Refuses XML that declares entities before its first element, or whose part before that element
 * is too long to look through. A file is first read as compressed data and, if it does not
 * inflate, again as plain bytes; either way the text goes in chunks to one XmlPrologScan until it
 * decides, the limit is passed or the text ends. Verdict turns the outcome into a refusal text, or
 * nothing when the file may pass. Read errors travel apart in `readError`, so they are not
 * mistaken for data that does not inflate.
 */
#include "entity_check.h"

#include "regular_file.h"
#include "xml_prolog_scan.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <vector>

namespace player {
namespace {

using Outcome = XmlPrologScan::Outcome;

constexpr std::size_t kChunk = 64 << 10;

std::optional<std::string> Verdict(Outcome outcome) {
    if (outcome == Outcome::DeclaresEntities) return std::string(kEntitiesRefused);
    if (outcome == Outcome::Undecided) {
        // The shift turns bytes into whole MB: 1048576 >> 20 is 1.
        return "It holds more than " + std::to_string(kMaxPrologBytes >> 20) +
               " MB before its first element, too much to look through for entity declarations.";
    }
    return std::nullopt;
}

// Reads by its own offset with pread and leaves the descriptor's position alone, so a second
// reader on the same descriptor starts again at byte 0.
class FileReader {
public:
    explicit FileReader(int fd) : m_fd(fd) {}

    // The next bytes into `buffer`; 0 at the end, -1 with errno on failure.
    ssize_t Read(std::vector<char>& buffer) {
        ssize_t count;
        do {
            count = ::pread(m_fd, buffer.data(), buffer.size(), m_offset);
        } while (count < 0 && errno == EINTR);
        if (count > 0) m_offset += count;
        return count;
    }

private:
    int m_fd;
    off_t m_offset = 0;
};

struct InflateEnd {
    void operator()(z_stream* stream) const { inflateEnd(stream); }
};

// The text inflated as X_ITE's inflater inflates it: a gzip or zlib header
// found by itself, members one after another read as one text. Nothing when
// the file does not inflate: X_ITE then parses the bytes as they are.
std::optional<Outcome> ScanInflated(int fd, int& readError) {
    z_stream stream{};
    // 15 is the largest window, and adding 32 makes zlib accept a gzip or a zlib header.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return std::nullopt;
    // Made only after the init succeeded, so inflateEnd runs on each return below.
    const std::unique_ptr<z_stream, InflateEnd> ending(&stream);
    FileReader reader(fd);
    std::vector<char> in(kChunk);
    std::vector<char> out(kChunk);
    XmlPrologScan scan;
    bool ended = false;
    // False means a read error, with `readError` set. The end of the file is no error: it returns
    // true with `ended` set and no input.
    const auto refill = [&] {
        const ssize_t count = reader.Read(in);
        if (count < 0) readError = errno;
        ended = count <= 0;
        stream.next_in = reinterpret_cast<Bytef*>(in.data());
        stream.avail_in = static_cast<uInt>(count > 0 ? count : 0);
        return count >= 0;
    };
    for (;;) {
        if (stream.avail_in == 0 && !ended && !refill()) return std::nullopt;
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        const int status = inflate(&stream, Z_NO_FLUSH);
        // Scanned before `status` is looked at, so a declaration in the text already inflated
        // counts even if the data after it is damaged.
        const Outcome outcome = scan.Feed(std::string_view(out.data(), out.size() - stream.avail_out));
        if (outcome != Outcome::Undecided || scan.BytesSeen() > kMaxPrologBytes) return outcome;
        if (status == Z_STREAM_END) {
            // The next member may begin in the next chunk, so more is read before the byte after
            // this one is judged.
            if (stream.avail_in == 0 && !ended && !refill()) return std::nullopt;
            // A zero byte after a member ends the text, as padding does.
            if (stream.avail_in == 0 || *stream.next_in == 0) return scan.Finish();
            // Keeps the input position, so the next member goes on where this one ended, and
            // `scan` carries on across both.
            inflateReset(&stream);
        } else if (status == Z_BUF_ERROR && ended) {
            // Cut short: what inflated is all there is.
            return scan.Finish();
        } else if (status != Z_OK && status != Z_BUF_ERROR) {
            return std::nullopt;
        }
    }
}

std::optional<Outcome> ScanRaw(int fd, int& readError) {
    FileReader reader(fd);
    std::vector<char> buffer(kChunk);
    XmlPrologScan scan;
    for (;;) {
        const ssize_t count = reader.Read(buffer);
        if (count < 0) {
            readError = errno;
            return std::nullopt;
        }
        if (count == 0) return scan.Finish();
        const Outcome outcome = scan.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
        // Returning Undecided here means the limit was passed, which Verdict turns into a refusal.
        if (outcome != Outcome::Undecided || scan.BytesSeen() > kMaxPrologBytes) return outcome;
    }
}

}  // namespace

std::optional<std::string> EntityRefusalOfText(std::string_view text) {
    XmlPrologScan scan;
    scan.Feed(text);
    return Verdict(scan.Finish());
}

std::optional<std::string> EntityRefusalOfFile(int fd) {
    int readError = 0;
    std::optional<Outcome> outcome = ScanInflated(fd, readError);
    // Plain bytes are tried only when inflating failed without a read error.
    if (!outcome && readError == 0) outcome = ScanRaw(fd, readError);
    if (readError != 0) return std::string("It cannot be read: ") + std::strerror(readError);
    // `outcome` is set here: ScanRaw returns nothing only along with a read error, and that has
    // returned above.
    return Verdict(*outcome);
}

std::optional<std::string> EntityRefusalOfFile(const std::filesystem::path& path) {
    std::string why;
    const int fd = OpenRegularFile(path, why);
    if (fd < 0) return std::nullopt;
    // The overload reads the descriptor but does not close it, so that is done here.
    std::optional<std::string> refusal = EntityRefusalOfFile(fd);
    ::close(fd);
    return refusal;
}

}  // namespace player
