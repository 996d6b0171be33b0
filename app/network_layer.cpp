#include "app/network_layer.h"

bool networkReady = false;
std::atomic<bool> quitRequested{false};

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
