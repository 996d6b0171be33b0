#pragma once

#include <fstream>
#include <string>

// "quarnet_log.txt" in the working directory, appended to across runs.
extern std::ofstream logFile;

// Writes one line to standard output and to the log file, which is flushed at once.
void writeLog(const std::string& text);
