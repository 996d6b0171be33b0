/*
 * Echoes each log line to the console and to the log file.
 */
#include "app/log.h"

#include <iostream>

void writeLog(const std::string& text) {
    const std::string line = text + "\n";
    std::cout << line;
    logFile << line;
    logFile.flush();
}
