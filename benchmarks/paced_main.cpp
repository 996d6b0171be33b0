// The game exactly as desktop/main.cpp runs it, with every frame timed (see frame_recorder.h) and
// labelled with the state that draws it; the frames of the game-over sequence, drawn by the
// gameplay state, are labelled GameOverSequence.
//
//     quarnet_paced RECORD_FILE
//
// Besides the game's own ways out it also ends, cleanly, on SIGTERM or SIGINT; the frame record is
// written to RECORD_FILE at the end.
#include <cstdio>
#include <typeinfo>

#include "app/game_state.h"
#include "app/run_game.h"
#include "benchmarks/frame_recorder.h"
#include "gameplay/gameplay_state.h"

namespace {

// The state whose update is about to run; a switch during the update does not relabel the frame.
const char* currentStateType() {
    const auto* game = dynamic_cast<const GameplayGameState*>(currentState.get());
    if (game != nullptr && game->escapedEnemies > 0) {
        return "GameOverSequence";
    }
    return currentState ? typeid(*currentState).name() : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    const std::int64_t startNs = monotonicNs();
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s RECORD_FILE\n", argv[0]);
        return 2;
    }
    setFrameLabeller(currentStateType);
    stopOnSignals();
    if (startUp()) {
        while (!stopRequested() && runFrame()) {
        }
        shutDown();
    }
    writeFrameRecord(argv[1], startNs);
    return 0;
}
