// The tick worker in the browser. A page served without cross-origin isolation has no threads to
// share memory with, so the layer is ticked from a 10 ms interval timer of the page instead.
#include <emscripten/eventloop.h>

#include "app/network_layer.h"

namespace {

constexpr double kTickPeriodMs = 10.0;

long tickTimer = 0;  // 0 while no timer runs

void tickOnce(void*) {
    if (quitRequested) {
        return;
    }
    NetworkLayer::instance().tick();
}

}  // namespace

void startNetworkWorker() {
    tickTimer = emscripten_set_interval(tickOnce, kTickPeriodMs, nullptr);
}

void stopNetworkWorker() {
    if (tickTimer != 0) {
        emscripten_clear_interval(tickTimer);
        tickTimer = 0;
    }
}
