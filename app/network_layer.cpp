/*
 * Defines the layer's shared flags, its single instance and its hooks, each of which only counts
 * its calls, plus the thread that ticks it until quitRequested is set.
 */
#include "app/network_layer.h"

bool networkReady = false;
std::atomic<bool> quitRequested{false};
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

NetworkLayer& NetworkLayer::instance() {
    // A function-local static is built on first use with thread-safe initialisation, so the main
    // thread and the worker share one layer.
    static NetworkLayer layer;
    return layer;
}

int NetworkLayer::init() {
    callCounts.init += 1;
    return 0;
}

void NetworkLayer::openLobby() {
    callCounts.openLobby += 1;
}

void NetworkLayer::closeLobby() {
    callCounts.closeLobby += 1;
}

void NetworkLayer::tick() {
    callCounts.tick += 1;
}

bool NetworkLayer::isWaitingForPeer() const {
    return waitingForPeer;
}

void startNetworkWorker() {
    networkThread = std::thread(networkWorker);
}

void stopNetworkWorker() {
    // Set before joining, or the worker's loop never sees the flag and the join waits forever.
    quitRequested = true;
    if (networkThread.joinable()) {
        networkThread.join();
    }
}
