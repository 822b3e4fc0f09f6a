#include "compressed_input.h"

#include "platform/message_box.h"
#include "platform/write_all.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <memory>

namespace brasswing {
namespace {

constexpr unsigned kCopyBufferSize = 16384;

struct GzClose {
    void operator()(gzFile_s* file) const { gzclose(file); }
};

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
    if (::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(path.c_str());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    return std::unique_ptr<int, FdClose>(new int(fd));
}

}  // namespace

bool GunzipFile(const std::string& sourcePath, const std::string& destinationPath) {
    std::unique_ptr<gzFile_s, GzClose> source(gzopen(sourcePath.c_str(), "rb"));
    auto destination = CreateFreshFile(destinationPath);
    if (!source || !destination) return false;

    std::unique_ptr<char[]> buffer(new char[kCopyBufferSize]);
    for (;;) {
        const int read = gzread(source.get(), buffer.get(), kCopyBufferSize);
        if (read == 0) {
            // A stream cut short also ends in a read of nothing; only the error state tells.
            int status = Z_OK;
            gzerror(source.get(), &status);
            if (status == Z_OK) return true;
            break;
        }
        if (read < 0 || !platform::WriteAll(*destination, std::string_view(buffer.get(), static_cast<std::size_t>(read)))) break;
    }
    if (::ftruncate(*destination, 0) != 0) ::unlink(destinationPath.c_str());
    return false;
}

bool UnpackIfCompressed(std::string& inputPath) {
    std::FILE* file = std::fopen(inputPath.c_str(), "rb");
    if (file == nullptr) {
        platform::AfxMessageBox("Error: Could not open File " + inputPath);
        return false;
    }
    unsigned char signature[2] = {0, 0};
    const std::size_t items = std::fread(signature, sizeof signature, 1, file);
    std::fclose(file);
    if (items != 1 || signature[0] != 0x1F || signature[1] != 0x8B) return false;

    const std::string temporaryPath = inputPath + kUnpackedSuffix;
    GunzipFile(inputPath, temporaryPath);
    inputPath = temporaryPath;
    return true;
}

}  // namespace brasswing
