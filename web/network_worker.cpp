// The tick worker in the browser. A page served without cross-origin isolation has no threads to
// share memory with, so the layer is ticked from an interval timer of the page instead, every
// kNetworkTickPeriod as the browser allows (it slows timers down in hidden tabs).
#include <emscripten/eventloop.h>

#include "app/network_layer.h"

namespace {

long tickTimer = 0;  // 0 while no timer runs

void tickOnce(void*) {
    if (quitRequested) {
        return;
    }
    NetworkLayer::instance().tick();
}

}  // namespace

void startNetworkWorker() {
    tickTimer =
        emscripten_set_interval(tickOnce, static_cast<double>(kNetworkTickPeriod.count()), nullptr);
}

void stopNetworkWorker() {
    quitRequested = true;
    if (tickTimer != 0) {
        emscripten_clear_interval(tickTimer);
        tickTimer = 0;
    }
}
