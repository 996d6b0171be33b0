#include "app/network_layer.h"

#include "tests/support/game_test.h"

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

TEST_F(NetworkLayerTest, WorkerRunsUntilQuitIsRequestedAndIsThenJoined) {
    startNetworkWorker();
    ASSERT_TRUE(networkThread.joinable());
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    quitRequested = true;
    stopNetworkWorker();
    EXPECT_FALSE(networkThread.joinable());
}

TEST_F(NetworkLayerTest, WorkerStartedAfterQuitWasRequestedEndsAtOnce) {
    quitRequested = true;
    startNetworkWorker();
    stopNetworkWorker();
    EXPECT_FALSE(networkThread.joinable());
}

TEST_F(NetworkLayerTest, StoppingWithoutAWorkerJoinsNothing) {
    quitRequested = true;
    stopNetworkWorker();
    EXPECT_FALSE(networkThread.joinable());
}
