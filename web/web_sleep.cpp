// In a page, a sleep that keeps the browser waiting freezes everything else: the canvas, the input
// and the sound. raylib sleeps through nanosleep (WaitTime, the frame limiter); in the browser
// build that gives the page back to the browser for the time asked instead. Shorter waits than a
// millisecond return at once, and raylib busy-waits them itself.
#include <emscripten/emscripten.h>

#include <cerrno>
#include <ctime>

extern "C" int nanosleep(const struct timespec* request, struct timespec* remaining) {
    if (request == nullptr || request->tv_sec < 0 || request->tv_nsec < 0 ||
        request->tv_nsec > 999999999L) {
        errno = EINVAL;
        return -1;
    }
    double milliseconds = request->tv_sec * 1000.0 + request->tv_nsec / 1e6;
    if (milliseconds >= 1.0) {
        emscripten_sleep(static_cast<unsigned>(milliseconds));
    }
    if (remaining != nullptr) {
        *remaining = timespec{};
    }
    return 0;
}
