// The player's XML check of a scene file against inflating the same file,
// for one huge comment and one huge attribute of 25 to 200 MB: the ratio
// stays the same as the size grows when the check's time grows with the
// size alone. Files are written gzip-compressed to a temporary folder.
//   xml_check_bench [MEGABYTES...]

#include "problem_xml_check.h"

#include <zlib.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

double SecondsOf(const auto& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Write(const fs::path& file, const char* before, int megabytes, const char* after) {
    const std::string filler(1 << 20, 'a');
    gzFile packed = gzopen(file.c_str(), "wb1");
    gzputs(packed, before);
    for (int i = 0; i < megabytes; ++i) gzwrite(packed, filler.data(), static_cast<unsigned>(filler.size()));
    gzputs(packed, after);
    gzclose(packed);
}

void Inflate(const fs::path& file) {
    gzFile packed = gzopen(file.c_str(), "rb");
    std::array<char, 1 << 16> buffer{};
    while (gzread(packed, buffer.data(), static_cast<unsigned>(buffer.size())) > 0) {
    }
    gzclose(packed);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {25, 50, 100, 200};
    std::string pattern = (fs::temp_directory_path() / "xml-check-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return 1;
    const fs::path folder = pattern;
    const struct {
        const char* name;
        const char* before;
        const char* after;
    } kinds[] = {
        {"comment", "<X3D><Scene><!--", "--></Scene></X3D>\n"},
        {"attribute", "<X3D><Scene><WorldInfo info='", "'/></Scene></X3D>\n"},
    };
    std::printf("%-10s %6s %10s %10s %7s\n", "kind", "MB", "check s", "inflate s", "ratio");
    for (const auto& kind : kinds) {
        for (const int megabytes : sizes) {
            const fs::path file = folder / (std::string(kind.name) + ".x3d.gz");
            Write(file, kind.before, megabytes, kind.after);
            const double inflate = SecondsOf([&] { Inflate(file); });
            bool wellFormed = false;
            const double check = SecondsOf([&] { wellFormed = !player::XmlFaultOf(file); });
            std::printf("%-10s %6d %10.2f %10.2f %7.1f%s\n", kind.name, megabytes, check, inflate, check / inflate,
                        wellFormed ? "" : "  (reported a fault)");
            fs::remove(file);
        }
    }
    fs::remove_all(folder);
    return 0;
}
