#pragma once

#include <fstream>
#include <string>

// "quarnet_log.txt" where the game keeps the files it writes (app/user_files.h), appended to across
// runs.
extern std::ofstream logFile;

// Writes one line to standard output and to the log file, which is flushed at once.
void writeLog(const std::string& text);
