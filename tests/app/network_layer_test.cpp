#include "app/network_layer.h"

#include <chrono>
#include <cstdint>
#include <future>
#include <thread>

#include "tests/support/game_test.h"

namespace {

std::int64_t ticks() {
    return NetworkLayer::instance().calls().tick;
}

// Waits until the worker has ticked this many more times than before; false if it has not within
// a bound far beyond any scheduling delay.
bool waitForTicks(std::int64_t before, std::int64_t more) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ticks() < before + more) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace

class NetworkLayerTest : public GameTest {};

TEST_F(NetworkLayerTest, IsOneObjectThatNeverWaitsForAPeer) {
    NetworkLayer& layer = NetworkLayer::instance();
    EXPECT_EQ(&layer, &NetworkLayer::instance());
    EXPECT_FALSE(layer.isWaitingForPeer());
    EXPECT_EQ(layer.init(), 0);
    EXPECT_EQ(layer.init(), 0);
    layer.openLobby();
    EXPECT_FALSE(layer.isWaitingForPeer());
    layer.closeLobby();
    EXPECT_FALSE(layer.isWaitingForPeer());
}

TEST_F(NetworkLayerTest, WorkerTicksUntilQuitIsRequestedAndIsThenJoined) {
    const std::int64_t before = ticks();
    startNetworkWorker();
    ASSERT_TRUE(networkThread.joinable());
    ASSERT_TRUE(waitForTicks(before, 3)) << "the worker never ticked three times";

    stopNetworkWorker();
    EXPECT_FALSE(networkThread.joinable());
    const std::int64_t atStop = ticks();
    // A worker still running would tick several times in this while.
    std::this_thread::sleep_for(kNetworkTickPeriod * 5);
    EXPECT_EQ(ticks(), atStop);
}

TEST_F(NetworkLayerTest, WorkerStartedAfterQuitWasRequestedEndsWithoutTicking) {
    const std::int64_t before = ticks();
    quitRequested = true;
    startNetworkWorker();
    stopNetworkWorker();
    EXPECT_FALSE(networkThread.joinable());
    EXPECT_EQ(ticks(), before);
}

TEST_F(NetworkLayerTest, StoppingRequestsTheQuitItself) {
    const std::int64_t before = ticks();
    startNetworkWorker();
    ASSERT_TRUE(waitForTicks(before, 1));
    ASSERT_FALSE(quitRequested);

    // Stopped from a thread of its own, so that a stop that waits for ever fails the test instead
    // of hanging it.
    auto stopping = std::async(std::launch::async, stopNetworkWorker);
    const bool ended = stopping.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!ended) {
        quitRequested = true;
        stopping.wait();
    }
    EXPECT_TRUE(ended) << "the stop waited for a worker that nobody had asked to end";
    EXPECT_TRUE(quitRequested);
    EXPECT_FALSE(networkThread.joinable());
}

TEST_F(NetworkLayerTest, StoppingWithoutAWorkerJoinsNothing) {
    ASSERT_FALSE(networkThread.joinable());
    stopNetworkWorker();
    EXPECT_FALSE(networkThread.joinable());
    EXPECT_TRUE(quitRequested);
}
