/*
 * Hands the command line to RunBrasswing and returns its exit status.
 */
#include "brasswing_app.h"

int main(int argc, char** argv) { return brasswing::RunBrasswing(argc, argv); }
