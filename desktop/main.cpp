/*
 * Desktop entry point: runs the whole game, then exits with status zero.
 */
#include "app/run_game.h"

int main() {
    runGame();
    return 0;
}
