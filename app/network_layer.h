#pragma once

#include <atomic>
#include <thread>

// The network layer of the multiplayer screens. It performs no networking yet: every operation is a
// hook that does nothing and reports a fixed result.
class NetworkLayer {
public:
    static NetworkLayer& instance();

    int init();  // 0 = success
    void openLobby();
    void closeLobby();
    void tick();
    bool isWaitingForPeer() const;

private:
    NetworkLayer() = default;

    bool waitingForPeer = false;
};

extern bool networkReady;                // main thread only
extern std::atomic<bool> quitRequested;  // set once at shutdown, polled by the tick worker
extern std::thread networkThread;        // the tick worker, when started

// Body of the tick worker: ticks the layer every 10 ms until quitRequested is set.
void networkWorker();
void startNetworkWorker();
// Waits for the worker, if one was started, and releases its handle.
void stopNetworkWorker();
