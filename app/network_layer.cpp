#include "app/network_layer.h"

#include <chrono>

bool networkReady = false;
std::atomic<bool> quitRequested{false};
std::thread networkThread;

namespace {
constexpr std::chrono::milliseconds kTickPeriod{10};
}

NetworkLayer& NetworkLayer::instance() {
    static NetworkLayer layer;
    return layer;
}

int NetworkLayer::init() {
    return 0;
}

void NetworkLayer::openLobby() {}

void NetworkLayer::closeLobby() {}

void NetworkLayer::tick() {}

bool NetworkLayer::isWaitingForPeer() const {
    return waitingForPeer;
}

void networkWorker() {
    while (!quitRequested) {
        NetworkLayer::instance().tick();
        // sleep_for resumes after a signal for the time that remained.
        std::this_thread::sleep_for(kTickPeriod);
    }
}

void startNetworkWorker() {
    networkThread = std::thread(networkWorker);
}

void stopNetworkWorker() {
    if (networkThread.joinable()) {
        networkThread.join();
    }
    networkThread = std::thread();
}
