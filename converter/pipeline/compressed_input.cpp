/*
 * Recognises a gzip input by its first two bytes and inflates it into a temporary file beside it,
 * within a size limit. UnpackIfCompressed checks the signature and calls GunzipFile, which leaves
 * the work to CopyInflated: open both files, derive the limit from the compressed size, copy block
 * by block. The reason for a failure travels back up through the string parameters. A failure
 * during the copy empties or removes the destination, yet UnpackIfCompressed still hands its path
 * to the caller.
 */
#include "compressed_input.h"

#include "platform/message_box.h"
#include "platform/write_all.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace brasswing {
namespace {

constexpr unsigned kCopyBufferSize = 16384;

// gzclose also closes the descriptor that gzdopen took over, so nothing else may close it once the
// stream exists.
struct GzClose {
    void operator()(gzFile_s* file) const { gzclose(file); }
};

// unique_ptr manages a pointer, so the descriptor is held in a heap int: closed first, then freed.
struct FdClose {
    void operator()(int* fd) const {
        ::close(*fd);
        delete fd;
    }
};

// The destination name is ours: whatever sits there (a stale file, a link
// planted by someone else) is replaced, never written through.
std::unique_ptr<int, FdClose> CreateFreshFile(const std::string& path) {
    struct stat st {};
    // lstat examines a link itself, not its target, and unlink removes only the link. A directory
    // is left alone, and the open below then fails.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(path.c_str());
    // O_EXCL refuses a name that reappears after the unlink; 0600 keeps the unpacked scene to its
    // owner.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    return std::unique_ptr<int, FdClose>(new int(fd));
}


// The input's size decides the limit; the size and the stream come from one
// opening, so a file swapped in between cannot get a larger allowance.
std::unique_ptr<gzFile_s, GzClose> OpenCompressed(const std::string& path, std::uint64_t& size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    gzFile_s* file = ::fstat(fd, &st) == 0 ? gzdopen(fd, "rb") : nullptr;
    // Reached when either fstat or gzdopen fails; in both cases the descriptor still belongs to
    // this function and would leak without the close.
    if (file == nullptr) {
        ::close(fd);
        return nullptr;
    }
    size = static_cast<std::uint64_t>(st.st_size);
    return std::unique_ptr<gzFile_s, GzClose>(file);
}

std::string CorruptStreamReason(gzFile_s* source) {
    int status = Z_OK;
    const char* message = gzerror(source, &status);
    std::string reason = "The compressed data is corrupt or cut short";
    if (message != nullptr && *message != 0) reason += std::string(" (") + message + ")";
    return reason;
}

std::string OverLimitReason(std::uint64_t compressedSize, std::uint64_t limit) {
    return "The scene unpacks to more than " + std::to_string(limit) + " bytes, the limit for " +
           std::to_string(compressedSize) + " compressed bytes (" + std::to_string(kMaxInflationRatio) +
           " times the compressed size, at most " + std::to_string(kMaxUnpackedBytes >> 30) + " GiB)";
}

// Empty `reason` on a failure to open either file: loading says why then.
bool CopyInflated(const std::string& sourcePath, const std::string& destinationPath, std::string& reason) {
    std::uint64_t compressedSize = 0;
    auto source = OpenCompressed(sourcePath, compressedSize);
    auto destination = CreateFreshFile(destinationPath);
    // Both files are opened before this test, so an unreadable source can still leave a new, empty
    // destination.
    if (!source || !destination) return false;

    const std::uint64_t limit = UnpackedSizeLimit(compressedSize);
    std::uint64_t written = 0;
    std::unique_ptr<char[]> buffer(new char[kCopyBufferSize]);
    for (;;) {
        const int read = gzread(source.get(), buffer.get(), kCopyBufferSize);
        if (read == 0) {
            // A stream cut short also ends in a read of nothing; only the error state tells.
            int status = Z_OK;
            gzerror(source.get(), &status);
            if (status == Z_OK) return true;
            reason = CorruptStreamReason(source.get());
            break;
        }
        if (read < 0) {
            reason = CorruptStreamReason(source.get());
            break;
        }
        // Counting comes before writing, so the block that crosses the limit never reaches the
        // disk.
        written += static_cast<std::uint64_t>(read);
        if (written > limit) {
            reason = OverLimitReason(compressedSize, limit);
            break;
        }
        if (!platform::WriteAll(*destination, std::string_view(buffer.get(), static_cast<std::size_t>(read)))) {
            reason = std::string("Could not write the unpacked file: ") + std::strerror(errno);
            break;
        }
    }
    // Each failure inside the loop breaks out to here. Emptying the file discards the blocks
    // already written; if that fails, the name is removed instead.
    if (::ftruncate(*destination, 0) != 0) ::unlink(destinationPath.c_str());
    return false;
}

}  // namespace

std::uint64_t UnpackedSizeLimit(std::uint64_t compressedSize) {
    // Dividing the cap first keeps the multiplication from overflowing. 500 compressed bytes give
    // 500,000, raised to 1,048,576; 2,000,000 give 2,000,000,000; 5,000,000 exceed the quotient
    // 4,294,967 and get the full 4 GiB.
    const std::uint64_t byRatio = compressedSize > kMaxUnpackedBytes / kMaxInflationRatio
                                      ? kMaxUnpackedBytes
                                      : compressedSize * kMaxInflationRatio;
    return std::min(kMaxUnpackedBytes, std::max(kMinUnpackedLimit, byRatio));
}

bool GunzipFile(const std::string& sourcePath, const std::string& destinationPath, std::string* failure) {
    std::string reason;
    const bool copied = CopyInflated(sourcePath, destinationPath, reason);
    // Overwritten on success too, so a reason from an earlier call doesn't linger.
    if (failure != nullptr) *failure = reason;
    return copied;
}

bool UnpackIfCompressed(std::string& inputPath, std::string* failure) {
    std::FILE* file = std::fopen(inputPath.c_str(), "rb");
    if (file == nullptr) {
        platform::AfxMessageBox("Error: Could not open File " + inputPath);
        return false;
    }
    unsigned char signature[2] = {0, 0};
    // Reads the signature as one item of two bytes: a shorter file yields no item and counts as
    // uncompressed.
    const std::size_t items = std::fread(signature, sizeof signature, 1, file);
    std::fclose(file);
    if (items != 1 || signature[0] != 0x1F || signature[1] != 0x8B) return false;

    const std::string temporaryPath = inputPath + kUnpackedSuffix;
    // The result is ignored on purpose of the contract: true means that `inputPath` now names the
    // temporary file, which Convert deletes at its end.
    GunzipFile(inputPath, temporaryPath, failure);
    inputPath = temporaryPath;
    return true;
}

}  // namespace brasswing
