#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include <gmock/gmock.h>

#include "gameplay/actor.h"
#include "gameplay/gameplay_state.h"
#include "tests/app/session_driver.h"
#include "tests/support/game_test.h"

using ::testing::IsEmpty;

namespace {

constexpr int kGames = 100;

class ManyGamesTest : public GameTest {};

// Every game loads its music, background, player sprites and sounds, the iris overlay, the
// game-over sounds and music, and a new menu; with the menu back, only what the first menu had
// loaded may remain.
TEST_F(ManyGamesTest, EveryGameReleasesWhatItLoaded) {
    provideGameData();
    ASSERT_TRUE(session::bootToMenu());
    const std::multiset<std::string> withMenu = session::loadedResources();
    ASSERT_EQ(withMenu.count("music data/menu_music.ogg"), 1u);

    std::int64_t points = 0;
    for (int game = 1; game <= kGames; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        ASSERT_TRUE(session::startGame());
        // Games of different lengths, so that they end with different actors on the field.
        session::play(60 + game % 4 * 45);
        ASSERT_TRUE(session::letEnemyThrough());
        ASSERT_TRUE(session::finishGameOver());
        points += score;
        std::multiset<std::string> gameOver = withMenu;
        gameOver.erase("music data/menu_music.ogg");
        gameOver.erase("texture data/sprites/bg_menu.png");
        gameOver.erase("texture data/sprites/menu_logo.png");
        gameOver.insert("music data/dailyagony.xm");
        ASSERT_EQ(session::loadedResources(), gameOver);
        ASSERT_THAT(actors, IsEmpty());

        ASSERT_TRUE(session::backToMenu());
        ASSERT_EQ(session::loadedResources(), withMenu);
        ASSERT_THAT(rl.errors, IsEmpty());
        rl.clearCalls();
    }
    // The games had hits, so enemies and bullets were also deleted by collisions.
    EXPECT_GT(points, 0);
    auto lines = loggedLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Entering Main Menu!"), kGames + 1);
}

}  // namespace
