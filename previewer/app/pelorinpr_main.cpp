#include "previewer_app.h"
#include "version_info.h"

// The version facts of the program, readable in the file (`strings pelorinpr`).
[[gnu::used]] const char kVersionResource[] = PELORINPR_VERSION_RESOURCE;

int main(int argc, char** argv) { return pelorinpr::RunPreviewer(argc, argv); }
