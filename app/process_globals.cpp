// Globals that must exist before main, defined in one file so that they are built in this order
// (and destroyed in the reverse one): the banner, the actor lists, and last the log file, which
// therefore closes only after the last line has been written.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/log.h"
#include "app/run_game.h"
#include "app/user_files.h"
#include "gameplay/actor.h"

namespace {
std::string formatBanner(const char* date, const char* time) {
    char text[64];
    std::snprintf(text, sizeof text, "Quarnet build: %s %s", date, time);
    return text;
}
}  // namespace

const std::string buildBanner = formatBanner(__DATE__, __TIME__);

std::vector<Actor*> actors;
std::vector<Actor*> actorsToAdd;
std::vector<Actor*> actorsToRemove;

// in | app opens for appending with read access; a file that cannot be opened leaves the stream
// failed, and every write to it is dropped. Binary, so that every platform ends lines with LF
// alone.
std::ofstream logFile(userFilePath("quarnet_log.txt"),
                      std::ios::in | std::ios::app | std::ios::binary);
