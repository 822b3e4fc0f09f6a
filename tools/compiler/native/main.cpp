// The native path of the mxmlc front end: compiles a source of exactly the
// converter's shape into its SWF without the full compiler.
//
//   mxmlc-native TAKEN_NAMES CONFIG SOURCE.as OUTPUT.swf
//
// TAKEN_NAMES lists, one a line, the names the compiler's libraries define at
// the top level: a class of such a name goes to the full compiler. CONFIG is
// only named in the output, as the full compiler names its configuration.
// On success OUTPUT.swf is in place and the full compiler's lines are printed;
// exit status 0. Exit status 3 when the source is not one for the native path,
// 1 when the SWF could not be written; either way nothing is printed (with
// MXMLC_NATIVE_EXPLAIN=1 the reason goes to standard error) and OUTPUT is
// left as it was. Exit status 2 for bad usage.

#include "refusal.h"
#include "scene_class_check.h"
#include "scene_source.h"
#include "swf_writer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kRefused = 3;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Silent unless asked: the compiler that takes over prints its own messages.
int Explain(int status, const std::string& reason) {
    const char* explain = std::getenv("MXMLC_NATIVE_EXPLAIN");
    if (explain != nullptr && std::strcmp(explain, "1") == 0) {
        std::fprintf(stderr, "mxmlc-native: not compiled natively: %s\n", reason.c_str());
    }
    return status;
}

int Refuse(const std::string& reason) { return Explain(kRefused, reason); }

// Written beside the output and renamed over it, so a reader never sees half a SWF.
std::uint64_t WriteInPlace(const native::SceneClass& scene, const std::string& output) {
    std::string temporary = output + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) throw std::runtime_error("cannot create " + temporary);
    File out(::fdopen(fd, "wb"));
    try {
        if (!out) throw std::runtime_error("cannot open " + temporary);
        const std::uint64_t size = native::WriteSwf(scene, out.get());
        // The SWF is the user's like any file they write: mkstemp's mode is private.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(fd, 0666 & ~mask) != 0 || std::fclose(out.release()) != 0 ||
            std::rename(temporary.c_str(), output.c_str()) != 0) {
            throw std::runtime_error("cannot write " + output);
        }
        return size;
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    // Large buffers from the one heap, never handed back: the next buffer
    // reuses a freed one's pages (the lookup tables, a string outgrown)
    // instead of the kernel clearing fresh ones for it.
    ::mallopt(M_MMAP_MAX, 0);
    ::mallopt(M_TRIM_THRESHOLD, -1);
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s TAKEN_NAMES CONFIG SOURCE.as OUTPUT.swf\n", argv[0]);
        return 2;
    }
    const std::string takenNames = argv[1], config = argv[2], source = argv[3], output = argv[4];
    try {
        File in(std::fopen(source.c_str(), "rb"));
        if (!in) return Refuse("cannot open " + source);
        native::SourceReader reader(in.get());
        const auto scene = native::ReadSceneSource(reader);
        native::CheckClassName(scene->name, source, takenNames);
        const std::uint64_t size = WriteInPlace(*scene, output);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("Loading configuration: %s\n\n%llu bytes written to %s in %.3f seconds\n", config.c_str(),
                    static_cast<unsigned long long>(size), output.c_str(), seconds);
        return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const native::Refusal& refusal) {
        return Refuse(refusal.what());
    } catch (const std::length_error& tooLarge) {
        return Refuse(tooLarge.what());
    } catch (const std::exception& error) {
        return Explain(1, error.what());
    }
}
