/*
 * Holds the two fixed texts that RunBrasswing writes to standard output when the first argument
 * asks for them. They are written with fputs, which adds no newline, so each text must end with
 * its own.
 */
#pragma once
// What brasswing prints for --help and --version. The program answers them
// before it looks for a display, so both work in a terminal without one.

namespace brasswing {

// The pieces join into one string, so each line needs its own newline. The batch options and the
// job default repeat what ParseBatchArguments does; a change there needs the same change here.
inline constexpr const char* kUsageText =
    "Usage: brasswing [SCENE]\n"
    "       brasswing --batch FOLDER [--recurse] [--jobs N]\n"
    "Converts an X3D scene (plain XML or gzip) into an ActionScript 3 source and a SWF\n"
    "beside it. Without SCENE, opens the batch dialog, which converts every scene of a\n"
    "folder (it needs a display).\n"
    "\n"
    "Options, only as the first argument (a scene named so is ./--help):\n"
    "  --help                 show this help and exit\n"
    "  --version              show the program's version and exit\n"
    "  --batch FOLDER         convert every scene of FOLDER (names ending in x3d, any\n"
    "                         case), several at a time, without a window: progress on\n"
    "                         standard output, each failure on standard error after\n"
    "                         its file's path, then \"N converted, M failed\"\n"
    "    --recurse            with the scenes of sub-folders (not those named with svn,\n"
    "                         nor linked ones)\n"
    "    --jobs N             N files at a time (default: the number of cores)\n"
    "\n"
    "Exit status: 0 converted, 1 a stage of the conversion failed, 2 no compiler\n"
    "configured, or no display for the batch dialog. With --batch: 0 every file\n"
    "converted, 1 any failed, 2 a wrong command line, no compiler configured, or no\n"
    "scene in FOLDER.\n";

// Written as it stands, program name included, so scripts may read it as one line.
inline constexpr const char* kVersionText = "brasswing 1.0\n";

}  // namespace brasswing
