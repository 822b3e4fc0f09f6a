/*
 * Passes the arguments after the program name to RunReloadCommand and exits with its result.
 */
#include "reload_command.h"

#include <iostream>

int main(int argc, char** argv) {
    return reloadtool::RunReloadCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
