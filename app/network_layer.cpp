#include "app/network_layer.h"

bool networkReady = false;
std::atomic<bool> quitRequested{false};

NetworkLayer& NetworkLayer::instance() {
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
