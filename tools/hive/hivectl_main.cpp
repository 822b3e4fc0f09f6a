/*
 * Passes the arguments after the program name and the standard streams to RunHiveCommand, whose
 * result is the exit status.
 */
#include "hive_command.h"

#include <iostream>

int main(int argc, char** argv) {
    return hivetool::RunHiveCommand(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr);
}
