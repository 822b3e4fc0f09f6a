// Times one scene file two ways in the same run, each in its own child
// process so that its peak memory is its own: (a) a bare libxml2 parse,
// (b) the whole translation to ActionScript source, without the compiler.
// Prints both, the best of several runs, and the ratios (b)/(a).
//   translation_bench SCENE.x3d [RUNS]

#include "converter/pipeline/xml_parser.h"

#include <libxml/parser.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

struct Measure {
    double wallSeconds = 1e300;
    double cpuSeconds = 1e300;
    long peakKilobytes = 0;
};

double Seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6; }

// Runs `work` once in a child and folds its wall time, processor time (user
// and system) and peak resident memory into `best`.
void RunInChild(const std::function<bool()>& work, Measure& best) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) _exit(work() ? 0 : 1);
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the measured run failed\n");
        std::exit(1);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    best.wallSeconds = std::min(best.wallSeconds, elapsed.count());
    best.cpuSeconds = std::min(best.cpuSeconds, Seconds(usage.ru_utime) + Seconds(usage.ru_stime));
    best.peakKilobytes = std::max(best.peakKilobytes, usage.ru_maxrss);
}

bool BareParse(const std::string& path) {
    xmlDocPtr doc = xmlReadFile(path.c_str(), nullptr, XML_PARSE_HUGE | XML_PARSE_NONET);
    xmlFreeDoc(doc);
    return doc != nullptr;
}

bool Translate(const std::string& path) {
    brasswing::CXmlParser job(path);
    if (!job.LoadDocument()) return false;
    job.WriteSceneFile();
    return true;
}

void Print(const char* what, const Measure& m) {
    std::printf("%-20s wall %7.3f s  cpu %7.3f s  peak %8.1f MB\n", what, m.wallSeconds, m.cpuSeconds,
                static_cast<double>(m.peakKilobytes) / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SCENE.x3d [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string path = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    // Interleaved, so that both see the same load of the machine.
    Measure parse;
    Measure translate;
    for (int i = 0; i < runs; ++i) {
        RunInChild([&] { return BareParse(path); }, parse);
        RunInChild([&] { return Translate(path); }, translate);
    }
    std::printf("%s (best of %d runs each)\n", path.c_str(), runs);
    Print("bare libxml2 parse", parse);
    Print("translation to .as", translate);
    std::printf("ratios: wall %.2f, cpu %.2f (goal <= 1.30); peak memory %.2f (goal 1.00)\n",
                translate.wallSeconds / parse.wallSeconds, translate.cpuSeconds / parse.cpuSeconds,
                static_cast<double>(translate.peakKilobytes) / static_cast<double>(parse.peakKilobytes));
    return 0;
}
