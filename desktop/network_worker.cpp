// The tick worker as a thread of its own. The browser build ticks from a timer instead
// (web/network_worker.cpp).
#include "app/network_layer.h"

std::thread networkThread;

namespace {

void networkWorker() {
    while (!quitRequested) {
        NetworkLayer::instance().tick();
        // sleep_for resumes after a signal for the time that remained.
        std::this_thread::sleep_for(kNetworkTickPeriod);
    }
}

}  // namespace

void startNetworkWorker() {
    networkThread = std::thread(networkWorker);
}

void stopNetworkWorker() {
    quitRequested = true;
    if (networkThread.joinable()) {
        networkThread.join();
    }
}
