/*
 * Sends one compile request over a connected socket and turns the server's answer into a
 * CompileReply. The request is built in one string and sent whole; the reply is then read piece by
 * piece in wire order, all against the same deadline. The start byte divides the outcomes: a
 * connection lost before it leaves NotStarted, which lets the caller try another server, and one
 * lost after it gives Died.
 */
#include "compile_request.h"

#include <arpa/inet.h>

#include <cstdint>

// Wire format (big-endian), shared with the server's Frames class:
//   request  "MXC1", u32 count, per argument u32 length + bytes
//   reply    'S' when the compile starts, i32 status, u32 length + stdout, u32 length + stderr;
//            or 'R' when the request is refused, u32 length + the reason
namespace {

constexpr char kMagic[4] = {'M', 'X', 'C', '1'};
constexpr char kStarted = 'S';
constexpr char kRefused = 'R';

void AppendU32(std::string& to, std::uint32_t value) {
    const std::uint32_t wire = htonl(value);
    to.append(reinterpret_cast<const char*>(&wire), sizeof wire);
}

// On failure the value is meaningless, so callers check the result first.
ReadResult ReadU32(int fd, std::uint32_t& value, Deadline deadline) {
    std::uint32_t wire = 0;
    const ReadResult result = ReadExactly(fd, &wire, sizeof wire, deadline);
    value = ntohl(wire);
    return result;
}

// Reads the length, then exactly that many bytes; a length of 0 gives an empty string.
ReadResult ReadBlock(int fd, std::string& to, Deadline deadline) {
    std::uint32_t size = 0;
    const ReadResult result = ReadU32(fd, size, deadline);
    if (result != ReadResult::Ok) return result;
    to.resize(size);
    return ReadExactly(fd, to.data(), size, deadline);
}

// For failures after the server has answered; expects a result other than Ok.
CompileReply::Outcome Failure(ReadResult result) {
    return result == ReadResult::TimedOut ? CompileReply::Outcome::TimedOut : CompileReply::Outcome::Died;
}

}  // namespace

CompileReply RequestCompile(int fd, const std::vector<std::string>& args, Deadline deadline) {
    std::string request(kMagic, sizeof kMagic);
    AppendU32(request, static_cast<std::uint32_t>(args.size()));
    for (const std::string& arg : args) {
        AppendU32(request, static_cast<std::uint32_t>(arg.size()));
        request += arg;
    }
    // Starts as NotStarted, which the early returns below rely on.
    CompileReply reply;
    if (!SendAll(fd, request.data(), request.size())) return reply;

    char started = 0;
    ReadResult result = ReadExactly(fd, &started, 1, deadline);
    if (result == ReadResult::TimedOut) {
        reply.outcome = CompileReply::Outcome::TimedOut;
        return reply;
    }
    if (result == ReadResult::Ok && started == kRefused) {
        result = ReadBlock(fd, reply.err, deadline);
        reply.outcome = result == ReadResult::Ok ? CompileReply::Outcome::Refused : Failure(result);
        return reply;
    }
    // A closed connection or an unknown first byte counts as not started.
    if (result != ReadResult::Ok || started != kStarted) return reply;

    std::uint32_t status = 0;
    result = ReadU32(fd, status, deadline);
    if (result == ReadResult::Ok) result = ReadBlock(fd, reply.out, deadline);
    if (result == ReadResult::Ok) result = ReadBlock(fd, reply.err, deadline);
    // Output read so far stays in the reply, but the outcome tells the caller not to use it.
    if (result != ReadResult::Ok) {
        reply.outcome = Failure(result);
        return reply;
    }
    reply.outcome = CompileReply::Outcome::Done;
    // The status travels as unsigned bits: -1 arrives as 0xFFFFFFFF and becomes -1 again here.
    reply.status = static_cast<int>(status);
    return reply;
}
