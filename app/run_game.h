#pragma once

#include <string>

// "Quarnet build: " with the build date and time, fixed for the run.
extern const std::string buildBanner;

// Set when Left Alt + Enter has toggled fullscreen; cleared once either key is up.
extern bool fullscreenLatch;

// The whole run: start-up, the frame loop, shutdown.
void runGame();

// The pieces of runGame, so that a run can be driven one frame at a time.
bool startUp();   // false when the run ends before the window opens
bool runFrame();  // one pass of the frame loop; false when the loop is to end
void shutDown();
