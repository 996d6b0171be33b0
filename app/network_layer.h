#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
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

    // How often each hook has been called. Nothing in the game reads them: they are where a test
    // sees that the menu and the tick worker reach the layer, since the hooks do nothing else yet.
    struct Calls {
        std::int64_t init = 0;
        std::int64_t openLobby = 0;
        std::int64_t closeLobby = 0;
        std::atomic<std::int64_t> tick{0};  // counted on the worker's thread
    };
    const Calls& calls() const { return callCounts; }

private:
    NetworkLayer() = default;

    bool waitingForPeer = false;
    Calls callCounts;
};

// Sleep between two ticks of the worker.
constexpr std::chrono::milliseconds kNetworkTickPeriod{10};

extern bool networkReady;                // main thread only
extern std::atomic<bool> quitRequested;  // set once at shutdown, polled by the tick worker
extern std::thread networkThread;        // the tick worker, when started

// Starts the worker, which ticks the layer every kNetworkTickPeriod until quitRequested is set.
void startNetworkWorker();
// Sets quitRequested and waits for the worker, if one was started.
void stopNetworkWorker();
