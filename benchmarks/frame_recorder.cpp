#include "benchmarks/frame_recorder.h"

#include <cxxabi.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

extern "C" {
void __real_BeginDrawing();
void __real_EndDrawing();
void __real_WaitTime(double seconds);
void __real_InitWindow(int width, int height, const char* title);
void __real_InitAudioDevice();
int __real_nanosleep(const timespec* asked, timespec* left);
void __wrap_BeginDrawing();
void __wrap_EndDrawing();
void __wrap_WaitTime(double seconds);
void __wrap_InitWindow(int width, int height, const char* title);
void __wrap_InitAudioDevice();
int __wrap_nanosleep(const timespec* asked, timespec* left);
}

namespace {

constexpr std::size_t kReservedFrames = 60 * 60 * 15;  // a quarter of an hour at 60 frames a second

struct FrameTimes {
    std::int64_t begin = 0;       // ns, BeginDrawing called
    std::int64_t workDone = 0;    // ns, EndDrawing called
    std::int64_t sleepStart = 0;  // ns, the frame limiter starts to sleep; 0 if it did not
    std::int64_t sleepAsked = 0;  // ns the frame limiter asked to sleep
    std::int64_t sleepEnd = 0;    // ns, the frame limiter woke up
    std::int64_t presented = 0;   // ns, EndDrawing returned
    std::int64_t held = 0;        // ns spent in the game's own WaitTime calls
    const char* label = nullptr;  // from the labeller
};

struct Span {
    std::int64_t begin = 0;  // ns
    std::int64_t end = 0;    // ns
};

Span initWindow;
Span initAudioDevice;
FrameLabeller labelFrame = nullptr;
volatile std::sig_atomic_t stopSignalled = 0;
// Set on the drawing thread alone, while it is inside EndDrawing: its sleeps there are the frame
// limiter's, while the audio threads' sleeps are none of the frame's.
thread_local bool inEndDrawing = false;

std::vector<FrameTimes>& frames() {
    static std::vector<FrameTimes> record = [] {
        std::vector<FrameTimes> reserved;
        reserved.reserve(kReservedFrames);  // no allocation inside the frames being timed
        return reserved;
    }();
    return record;
}

std::string readable(const char* label) {
    if (label == nullptr) {
        return "none";
    }
    int status = 0;
    char* demangled = abi::__cxa_demangle(label, nullptr, nullptr, &status);
    std::string name = status == 0 ? demangled : label;
    std::free(demangled);
    return name;
}

void signalStop(int) {
    stopSignalled = 1;
}

}  // namespace

std::int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void setFrameLabeller(FrameLabeller labeller) {
    labelFrame = labeller;
}

void stopOnSignals() {
    std::signal(SIGTERM, signalStop);
    std::signal(SIGINT, signalStop);
}

bool stopRequested() {
    return stopSignalled != 0;
}

void __wrap_BeginDrawing() {
    FrameTimes frame;
    frame.begin = monotonicNs();
    frame.label = labelFrame ? labelFrame() : nullptr;
    frames().push_back(frame);
    __real_BeginDrawing();
}

void __wrap_EndDrawing() {
    frames().back().workDone = monotonicNs();
    inEndDrawing = true;
    __real_EndDrawing();
    inEndDrawing = false;
    frames().back().presented = monotonicNs();
}

// raylib's frame limiter sleeps through nanosleep, resuming with what is left if a signal cuts the
// sleep short; the first call asks for the whole wait.
int __wrap_nanosleep(const timespec* asked, timespec* left) {
    if (!inEndDrawing || frames().empty()) {
        return __real_nanosleep(asked, left);
    }
    FrameTimes& frame = frames().back();
    const std::int64_t start = monotonicNs();
    if (frame.sleepStart == 0) {
        frame.sleepStart = start;
        frame.sleepAsked = static_cast<std::int64_t>(asked->tv_sec) * 1000000000 + asked->tv_nsec;
    }
    const int result = __real_nanosleep(asked, left);
    frame.sleepEnd = monotonicNs();
    return result;
}

void __wrap_WaitTime(double seconds) {
    const std::int64_t start = monotonicNs();
    __real_WaitTime(seconds);
    if (!frames().empty()) {
        frames().back().held += monotonicNs() - start;
    }
}

void __wrap_InitWindow(int width, int height, const char* title) {
    initWindow.begin = monotonicNs();
    __real_InitWindow(width, height, title);
    initWindow.end = monotonicNs();
}

void __wrap_InitAudioDevice() {
    initAudioDevice.begin = monotonicNs();
    __real_InitAudioDevice();
    initAudioDevice.end = monotonicNs();
}

void writeFrameRecord(const char* path, std::int64_t startNs) {
    std::FILE* out = std::fopen(path, "w");
    if (out == nullptr) {
        std::perror(path);
        return;
    }
    std::fprintf(out, "start %lld\n", static_cast<long long>(startNs));
    std::fprintf(out, "InitWindow %lld %lld\n", static_cast<long long>(initWindow.begin),
                 static_cast<long long>(initWindow.end));
    std::fprintf(out, "InitAudioDevice %lld %lld\n", static_cast<long long>(initAudioDevice.begin),
                 static_cast<long long>(initAudioDevice.end));
    std::size_t number = 0;
    for (const FrameTimes& frame : frames()) {
        std::fprintf(
            out, "%zu %lld %lld %lld %lld %lld %lld %lld %s\n", number++,
            static_cast<long long>(frame.begin), static_cast<long long>(frame.workDone),
            static_cast<long long>(frame.sleepStart), static_cast<long long>(frame.sleepAsked),
            static_cast<long long>(frame.sleepEnd), static_cast<long long>(frame.presented),
            static_cast<long long>(frame.held), readable(frame.label).c_str());
    }
    std::fclose(out);
}
