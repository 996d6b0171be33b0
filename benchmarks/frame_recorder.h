#pragma once

#include <cstdint>

// Times every frame of a raylib program without touching its drawing code: a program linked with
// --wrap for BeginDrawing, EndDrawing, WaitTime, InitWindow, InitAudioDevice and nanosleep has its
// calls to them, and raylib's own calls to nanosleep, pass through the recorder.

// Nanoseconds on the monotonic clock, the clock of every timestamp in the frame record.
std::int64_t monotonicNs();

// Names the frame about to be drawn, called at every BeginDrawing; a mangled C++ type name is
// written out demangled, null as "none". Without one every frame is "none".
using FrameLabeller = const char* (*)();
void setFrameLabeller(FrameLabeller labeller);

// From now on SIGTERM and SIGINT only set stopRequested, so the program can end its loop and write
// its record.
void stopOnSignals();
bool stopRequested();

// Writes one line per frame drawn so far, with times in ns: the frame's number; when BeginDrawing
// was called; when EndDrawing was called (the frame's own work is done); when the frame limiter
// began to sleep, how long it asked to, and when it woke up (all 0 if it did not sleep); when
// EndDrawing returned (the frame is presented and the limiter has waited); the time spent in the
// program's own WaitTime calls within the frame; and the frame's label. First lines give startNs
// and when the program's InitWindow and InitAudioDevice calls began and ended (0 if it made none).
void writeFrameRecord(const char* path, std::int64_t startNs);
