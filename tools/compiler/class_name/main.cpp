// mxmlc-class-name NAME: prints the class name the converter gives a source
// file named NAME.as, so the front end can compile it under that name.

#include "converter/pipeline/class_name.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s NAME\n", argv[0]);
        return 2;
    }
    std::printf("%s\n", brasswing::LegalClassName(argv[1]).c_str());
    return 0;
}
