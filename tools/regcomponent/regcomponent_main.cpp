// Registers the classes of a component library in the settings hive, so
// programs can create them by ProgID: regcomponent LIBRARY

#include "platform/com/component_registration.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: regcomponent LIBRARY\n", stderr);
        return 2;
    }
    std::error_code error;
    // The hive keeps the absolute path, so creation never searches for it.
    const std::filesystem::path library = std::filesystem::absolute(argv[1], error);
    if (error) {
        std::fprintf(stderr, "regcomponent: %s: %s\n", argv[1], error.message().c_str());
        return 1;
    }
    const com::HRESULT status = com::RegisterServer(library);
    if (com::FAILED(status)) {
        std::fprintf(stderr, "regcomponent: %s: registration failed (0x%08X)\n", library.c_str(),
                     static_cast<unsigned>(status));
        return 1;
    }
    std::printf("registered %s\n", library.c_str());
    return 0;
}
