// The game in a web browser: the desktop's start-up, frames and shutdown, with the page given back
// to the browser between frames and the record copied into the browser's storage once written.
#include "app/run_game.h"
#include "web/web_platform.h"

int main() {
    if (!startUp()) {
        reportRunEnded("The game data was not found.");
        return 0;
    }
    adaptWindowToPage();
    persistRecordIfWritten();
    while (runFrame()) {
        persistRecordIfWritten();
        waitForNextFrame();
    }
    shutDown();
    reportRunEnded("The game has stopped. Reload the page to play again.");
    return 0;
}
