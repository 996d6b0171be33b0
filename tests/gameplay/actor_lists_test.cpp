/*
 * Tests the deferred actor lists: addActor and removeActor only queue, and flushActorLists applies
 * both queues, adding queued actors to the end of actors in queue order and taking out and
 * deleting queued removals. Each test first makes live probes with liveProbes, then queues changes
 * and checks actors, both queues and the shared journal, where a deleted probe leaves
 * "<name>.deleted". The cases cover null pointers, an actor queued twice for removal, an actor
 * that was never live, and an actor added and removed before the same flush.
 */
#include <string>
#include <vector>

#include "gameplay/actor.h"
#include "tests/gameplay/probe_actors.h"
#include "tests/support/game_test.h"

namespace {

class ActorListsTest : public GameTest {
protected:
    // Queues and flushes probes named a, b, c, ... so that they are live in this order.
    std::vector<Actor*> liveProbes(int count) {
        std::vector<Actor*> probes;
        for (int i = 0; i < count; ++i) {
            // 'a' + i gives one-letter names, so the journal entries read "a.deleted", "b.deleted"
            // and so on.
            probes.push_back(new ProbeActor(std::string(1, static_cast<char>('a' + i)), journal));
            addActor(probes.back());
        }
        flushActorLists();
        // Clearing after the flush means a test's journal holds only the entries its own steps
        // cause.
        journal.clear();
        return probes;
    }

    // The journal each probe of this fixture is built with; tests read deletions from it.
    std::vector<std::string> journal;
};

// Turns a braced list into a vector so it can be compared with actors or a queue in EXPECT_EQ.
std::vector<Actor*> listOf(std::initializer_list<Actor*> entries) {
    return entries;
}

TEST_F(ActorListsTest, NullPointersAreNotQueued) {
    addActor(nullptr);
    removeActor(nullptr);
    EXPECT_TRUE(actorsToAdd.empty());
    EXPECT_TRUE(actorsToRemove.empty());
}

TEST_F(ActorListsTest, QueuedActorsWaitForTheFlushAndJoinAtTheEndInOrder) {
    std::vector<Actor*> live = liveProbes(2);
    auto* c = new ProbeActor("c", journal);
    auto* d = new ProbeActor("d", journal);
    addActor(c);
    addActor(d);
    EXPECT_EQ(actors, live);
    EXPECT_EQ(actorsToAdd, listOf({c, d}));

    flushActorLists();
    EXPECT_EQ(actors, listOf({live[0], live[1], c, d}));
    EXPECT_TRUE(actorsToAdd.empty());
    EXPECT_TRUE(journal.empty());
}

TEST_F(ActorListsTest, FlushWithEmptyQueuesChangesNothing) {
    std::vector<Actor*> live = liveProbes(3);
    flushActorLists();
    EXPECT_EQ(actors, live);
    EXPECT_TRUE(journal.empty());
}

TEST_F(ActorListsTest, RemovalTakesEffectAtTheFlush) {
    std::vector<Actor*> live = liveProbes(3);
    removeActor(live[1]);
    EXPECT_EQ(actors, live);
    EXPECT_TRUE(journal.empty());

    flushActorLists();
    EXPECT_EQ(actors, listOf({live[0], live[2]}));
    EXPECT_EQ(journal, std::vector<std::string>{"b.deleted"});
    EXPECT_TRUE(actorsToRemove.empty());
}

TEST_F(ActorListsTest, ActorQueuedTwiceIsRemovedAndDeletedOnceAndTheOthersKeepTheirOrder) {
    std::vector<Actor*> live = liveProbes(4);
    // Three queue entries for two actors: the flush deletes c then a, once each, in the order
    // first queued, and b and d keep their order.
    removeActor(live[2]);
    removeActor(live[0]);
    removeActor(live[2]);
    EXPECT_EQ(actorsToRemove.size(), 3u);

    flushActorLists();
    EXPECT_EQ(actors, listOf({live[1], live[3]}));
    EXPECT_EQ(journal, (std::vector<std::string>{"c.deleted", "a.deleted"}));
    EXPECT_TRUE(actorsToRemove.empty());
}

TEST_F(ActorListsTest, RemovingAnActorThatIsNotLiveChangesNothing) {
    std::vector<Actor*> live = liveProbes(2);
    // The stranger lives on the stack, so the flush must leave it alone; the empty journal shows
    // it was not deleted.
    ProbeActor stranger("stranger", journal);
    removeActor(&stranger);

    flushActorLists();
    EXPECT_EQ(actors, live);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(actorsToRemove.empty());
}

TEST_F(ActorListsTest, NullEntryInTheRemovalQueueIsSkipped) {
    std::vector<Actor*> live = liveProbes(2);
    // Pushing null straight into the queue gets past removeActor's check, so this tests the flush
    // itself.
    actorsToRemove.push_back(nullptr);
    removeActor(live[0]);

    flushActorLists();
    EXPECT_EQ(actors, listOf({live[1]}));
    EXPECT_EQ(journal, std::vector<std::string>{"a.deleted"});
}

TEST_F(ActorListsTest, ActorAddedAndRemovedBeforeOneFlushIsAddedThenDeleted) {
    std::vector<Actor*> live = liveProbes(1);
    auto* brief = new ProbeActor("brief", journal);
    // The flush adds brief and then deletes it, so it never shows up among the live actors.
    addActor(brief);
    removeActor(brief);

    flushActorLists();
    EXPECT_EQ(actors, live);
    EXPECT_EQ(journal, std::vector<std::string>{"brief.deleted"});
    EXPECT_TRUE(actorsToAdd.empty());
}

}  // namespace
