#pragma once

// What the browser needs around the game's frame loop (web_platform.cpp).

// Undoes what the page does better itself: the canvas keeps its 800 x 600 drawing buffer when the
// browser window or fullscreen changes its size on screen, and Escape, which leaves the browser's
// fullscreen, does not end the run. Called once the window is open.
void adaptWindowToPage();

// Gives the page back to the browser until the next frame is due: 60 frames per second, whatever
// the display's refresh rate.
void waitForNextFrame();

// Copies the record file into the browser's storage when the game has written it since the last
// call.
void persistRecordIfWritten();

// Tells the page that the run has ended, with the reason shown to the player.
void reportRunEnded(const char* reason);
