// The least a raylib program with the game's screens can cost: an 800 x 600 window at 60 frames per
// second that clears, draws one full-window background and one line of text each frame.
//
//     yardstick [--empty] [--frames RECORD_FILE]
//
// --empty leaves the background out, for reference. --frames writes the frame record (see
// frame_recorder.h) at the end; the program ends cleanly on SIGTERM or SIGINT as well as on Escape.
// Run it from a directory holding data/.
#include <cstdio>
#include <cstring>

#include "app/data_files.h"
#include "benchmarks/frame_recorder.h"
#include "raylib.h"

namespace {

constexpr int kWidth = 800;   // px
constexpr int kHeight = 600;  // px
constexpr int kFramesPerSecond = 60;

const char* yardstickLabel() {
    return "Yardstick";
}

}  // namespace

int main(int argc, char** argv) {
    const std::int64_t startNs = monotonicNs();
    bool empty = false;
    const char* recordPath = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--empty") == 0) {
            empty = true;
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            recordPath = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--empty] [--frames RECORD_FILE]\n", argv[0]);
            return 2;
        }
    }
    setFrameLabeller(yardstickLabel);
    stopOnSignals();

    SetTraceLogLevel(LOG_ERROR);
    InitWindow(kWidth, kHeight, empty ? "Yardstick (empty)" : "Yardstick");
    SetTargetFPS(kFramesPerSecond);
    Texture2D background{};
    if (!empty) {
        background = LoadTexture(kBattlefieldFile);
    }
    while (!stopRequested() && !WindowShouldClose()) {
        BeginDrawing();
        ClearBackground(BLACK);
        if (!empty) {
            DrawTexture(background, 0, 0, WHITE);
        }
        DrawText("Yardstick", 10, 10, 20, WHITE);
        EndDrawing();
    }
    if (!empty) {
        UnloadTexture(background);
    }
    CloseWindow();
    if (recordPath != nullptr) {
        writeFrameRecord(recordPath, startNs);
    }
    return 0;
}
