/*
 * Drives the main menu state through single frames against the recording platform double. Each
 * frame is checked for what it draws, which sub-screen it ends on, whether a game start is
 * requested, how the music volume changes and what gets logged. MenuTest makes the menu the
 * current state, feeds one frame of keys, gamepad buttons and a left click, then reduces the
 * recorded draw calls to short readable items. The parameterised table covers each sub-screen with
 * idle, back and button input. The remaining tests cover loading in enter, unloading on leave, the
 * hand-over to gameplay one frame after a start request, and opening and closing the network
 * lobby.
 */
#include "screens/main_menu.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_state.h"
#include "app/network_layer.h"
#include "gameplay/gameplay_state.h"
#include "tests/support/game_test.h"

namespace {

// Every music call the menu makes is recorded with this path, so the expected UpdateMusicStream,
// SetMusicVolume and StopMusicStream records are all built from it.
const std::string kMusic = "data/menu_music.ogg";
// The full-brightness background belongs to the main sub-screen; the multiplayer and lobby
// sub-screens draw the same texture tinted 100,100,100 instead.
const std::string kBackground = "DrawTexture data/sprites/bg_menu.png 64x64 0 0 255,255,255,255";
const std::string kDimBackground = "DrawTexture data/sprites/bg_menu.png 64x64 0 0 100,100,100,255";
const std::string kLogo = "DrawTexture data/sprites/menu_logo.png 64x64 300 50 255,255,255,255";
// The multiplayer sub-screen shows this hint and the lobby shows the return hint below it; both
// sit at 10,10 at size 20.
const std::string kBackHint = "DrawText 'Press [M] to go back' 10 10 20 255,255,255,255";
const std::string kReturnHint =
    "DrawText 'Press [M] to return to the main menu' 10 10 20 255,255,255,255";
// Drawn by the lobby even in frames where M or the gamepad east button leaves it.
const std::string kGamemodeHint = "DrawText 'Gamemode: Versus' 250 280 20 255,255,255,255";

// Points inside one button each; every button is centred, so x 400 is always on it.
constexpr Vector2 kStartButton{400, 260};
// Each point is 20 px below the top of its box. Start is at 240 and multiplayer at 300 on the main
// sub-screen, create and connect are at 280 and 340, and return is at 470.
constexpr Vector2 kMultiplayerButton{400, 320};
constexpr Vector2 kCreateButton{400, 300};
constexpr Vector2 kConnectButton{400, 360};
constexpr Vector2 kReturnButton{400, 490};

// Gamepad faces are named by position. South and start begin a game from the main sub-screen, and
// east goes back from multiplayer and the lobby. The left shoulder has no effect in any case here.
constexpr int kSouth = GAMEPAD_BUTTON_RIGHT_FACE_DOWN;
constexpr int kEast = GAMEPAD_BUTTON_RIGHT_FACE_RIGHT;
constexpr int kStart = GAMEPAD_BUTTON_MIDDLE_RIGHT;
constexpr int kShoulder = GAMEPAD_BUTTON_LEFT_TRIGGER_1;
constexpr size_t kGamepadSlot = 1;  // every frame has a gamepad plugged in here

// One frame of player input; default-constructed, it is a frame with nothing pressed, no Alt and
// no click.
struct Input {
    Input(std::set<int> keys = {}, bool leftAlt = false, std::optional<Vector2> at = std::nullopt,
          std::set<int> buttons = {})
        : keysPressed(std::move(keys)),
          leftAltDown(leftAlt),
          click(at),
          buttonsPressed(std::move(buttons)) {}

    std::set<int> keysPressed;
    // Held rather than pressed: menuFrame adds left Alt only to the held keys, so it can change
    // how Enter and the gamepad start button act without counting as a key press.
    bool leftAltDown;
    std::optional<Vector2> click;  // a left click there
    std::set<int> buttonsPressed;  // on the gamepad, in this frame
};

// Marks the double's window as ready before each test; every test then drives frames or state
// changes through the shared GameTest fixture.
class MenuTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        rl.windowReady = true;
    }

    // A menu made current and entered the way switchState does it, showing the given sub-screen.
    static MainMenuGameState& startMenu(MenuScreen screen = MenuScreen::Main) {
        // The menu is owned by the global currentState, so frame() and switchState act on it, and
        // the returned reference is valid only until currentState is replaced.
        currentState = std::make_unique<MainMenuGameState>();
        auto& menu = static_cast<MainMenuGameState&>(*currentState);
        menu.enter();
        // The screen is set after enter, so the requested sub-screen is the one the first frame
        // sees, whatever enter leaves in menuScreen.
        menu.menuScreen = screen;
        // Dropping enter's load and play records leaves rl.calls holding only what later steps do.
        rl.clearCalls();
        return menu;
    }

    // One pass of the frame loop with this input; its calls are left in rl.calls.
    static void menuFrame(const Input& input = {}) {
        rl.time = 0;  // titles sit at their y at time 0
        rl.keysPressed = input.keysPressed;
        // Every key pressed this frame is also reported as held, so the menu sees it whether it
        // asks for the pressed or the held state.
        rl.keysDown = input.keysPressed;
        if (input.leftAltDown) {
            rl.keysDown.insert(KEY_LEFT_ALT);
        }
        // A gamepad is reported present in slot 1 each frame, and its pressed buttons also count
        // as held, like the keys.
        rl.gamepads[kGamepadSlot].available = true;
        rl.gamepads[kGamepadSlot].buttonsPressed = input.buttonsPressed;
        rl.gamepads[kGamepadSlot].buttonsDown = input.buttonsPressed;
        // Without a click the pointer is parked at -1,-1, off every button, so no box is hovered
        // and nothing is clicked.
        rl.mouse = input.click.value_or(Vector2{-1, -1});
        if (input.click) {
            rl.mouseButtonsPressed.insert(MOUSE_BUTTON_LEFT);
        }
        // Records left by setup or an earlier frame are dropped, so each case compares only this
        // frame's calls.
        rl.clearCalls();
        // A menu frame must make frame() return true for the test to go on.
        ASSERT_TRUE(frame());
    }

    // What the frame drew, in order: textures and hints as recorded, button boxes by their y,
    // button labels and titles by their text.
    static std::vector<std::string> drawn() {
        std::vector<std::string> items;
        for (const std::string& call :
             rl.callsAmong({"ClearBackground", "DrawTexture", "DrawText", "DrawTextEx",
                            "DrawTextPro", "DrawRectangleRounded"})) {
            // The first word of a record is the call name; the rest are its arguments in recorded
            // order.
            std::string name = call.substr(0, call.find(' '));
            if (name == "DrawRectangleRounded") {
                // Rounded boxes are reduced to their y, the second argument, so a record at x
                // 374.5 y 240 becomes box 240.
                std::istringstream args(call.substr(name.size() + 1));
                std::string x, y;
                args >> x >> y;
                items.push_back("box " + y);
            } else if (name == "DrawTextEx" || name == "DrawTextPro") {
                // The text runs from the first quote to the last, so an apostrophe inside a label
                // stays in the text; the first two numbers after the closing quote are x and y.
                std::size_t open = call.find('\'');
                std::size_t close = call.rfind('\'');
                std::string text = call.substr(open, close - open + 1);
                std::istringstream args(call.substr(close + 1));
                std::string x, y;
                args >> x >> y;
                // Labels drop their position, since a button's x depends on its measured width,
                // while titles keep their y; at time 0 a title at y 100 reads as title 'text' 100.
                items.push_back((name == "DrawTextEx" ? "label " : "title ") + text +
                                (name == "DrawTextPro" ? " " + y : ""));
            } else {
                // Textures and hints stay verbatim, tint included, which is how the dimmed
                // background is told apart from the bright one.
                items.push_back(call);
            }
        }
        return items;
    }
};

// One frame of the menu: where it starts, what the player does, what it draws and where it ends.
struct MenuFrameCase {
    const char* name;
    // Sub-screen set before the frame; to is the sub-screen expected once the frame is over.
    MenuScreen from;
    Input input;
    // The drawn() items of the frame in order. A frame that acts on a button lists only what was
    // drawn up to that button's box.
    std::vector<std::string> drawn;
    MenuScreen to;
    // Expected startGameRequested after the frame; the current state stays the menu within that
    // frame.
    bool startRequested;
    std::vector<std::string> musicChanges;  // SetMusicVolume and StopMusicStream
    // Lines logged during the frame itself; the line logged by enter is excluded.
    std::vector<std::string> logged;
};

// Lets gtest print a failing case by its name rather than as a dump of its bytes.
void PrintTo(const MenuFrameCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuFrameTest : public MenuTest, public ::testing::WithParamInterface<MenuFrameCase> {};

TEST_P(MenuFrameTest, DrawsItsSubScreenAndFollowsTheInput) {
    const MenuFrameCase& c = GetParam();
    MainMenuGameState& menu = startMenu(c.from);
    // Counted after startMenu, so the line enter logs is left out of the comparison.
    std::size_t linesBefore = loggedLines().size();

    menuFrame(c.input);

    // A single frame never leaves the menu; a start request is only acted on in the following
    // frame.
    ASSERT_EQ(currentState.get(), &menu);
    auto begin = std::find(rl.calls.begin(), rl.calls.end(), "BeginDrawing");
    // Guards the begin[1] read: BeginDrawing must have been recorded and be followed by another
    // call.
    ASSERT_LT(begin + 1, rl.calls.end());
    EXPECT_EQ(begin[1], "UpdateMusicStream " + kMusic) << "the music is fed first";
    EXPECT_EQ(drawn(), c.drawn);
    EXPECT_EQ(menu.menuScreen, c.to);
    EXPECT_EQ(menu.startGameRequested, c.startRequested);
    // Volume changes and stops are compared in order across all of the frame's records.
    EXPECT_EQ(rl.callsAmong({"SetMusicVolume", "StopMusicStream"}), c.musicChanges);
    std::vector<std::string> lines = loggedLines();
    EXPECT_EQ(std::vector<std::string>(lines.begin() + linesBefore, lines.end()), c.logged);
}

// Labels are compared as recorded text; titles also carry the y they are drawn at, with time at 0.
const std::string kStartLabel = "label 'МОЧИТЬ НЕМЦЕВ'";
const std::string kMultiplayerLabel = "label 'Мультиплеер'";
const std::string kCreateLabel = "label 'Создать Игру'";
const std::string kConnectLabel = "label 'Подключение'";
const std::string kReturnLabel = "label 'Вернуться в меню'";
const std::string kMultiplayerTitle = "title 'Мультиплеер' 100";
const std::string kLobbyTitle = "title 'Лобби' 100";
// Leaving the main sub-screen for multiplayer lowers the menu music to 0.3, and returning to the
// main sub-screen sets it back to 1.
const std::string kQuieter = "SetMusicVolume " + kMusic + " 0.3";
const std::string kLouder = "SetMusicVolume " + kMusic + " 1";
// Recorded in the frame that requests a start, before any gameplay state exists.
const std::string kStop = "StopMusicStream " + kMusic;

// The idle main sub-screen: background, logo, then each button as its box followed by its label.
const std::vector<std::string> kMainScreen{kBackground, kLogo,     "box 240",
                                           kStartLabel, "box 300", kMultiplayerLabel};
const std::vector<std::string> kMultiplayerScreen{kDimBackground, kBackHint,    kMultiplayerTitle,
                                                  "box 280",      kCreateLabel, "box 340",
                                                  kConnectLabel};
// The lobby draws its return button last, so a frame that leaves the lobby by M or east stops
// before the button and matches kLobbyWithoutButton.
const std::vector<std::string> kLobbyScreen{kDimBackground, kReturnHint, kLobbyTitle,
                                            kGamemodeHint,  "box 470",   kReturnLabel};
const std::vector<std::string> kLobbyWithoutButton{kDimBackground, kReturnHint, kLobbyTitle,
                                                   kGamemodeHint};

// On the main sub-screen, Enter, south, start or a start click request a start and stop the music;
// held left Alt cancels all of these. On multiplayer, M or east goes back and raises the volume,
// yet a create or connect click in the same frame still decides the next sub-screen. Connect and
// CreateGame draw nothing: Connect logs and returns to the main sub-screen, and CreateGame moves
// on to the lobby.
INSTANTIATE_TEST_SUITE_P(
    Transitions, MenuFrameTest,
    ::testing::Values(
        MenuFrameCase{
            "MainIdle", MenuScreen::Main, {}, kMainScreen, MenuScreen::Main, false, {}, {}},
        MenuFrameCase{"MainEnterStarts",
                      MenuScreen::Main,
                      {{KEY_ENTER}},
                      {kBackground, kLogo},
                      MenuScreen::Main,
                      true,
                      {kStop},
                      {}},
        MenuFrameCase{"MainSouthButtonStarts",
                      MenuScreen::Main,
                      {{}, false, std::nullopt, {kSouth}},
                      {kBackground, kLogo},
                      MenuScreen::Main,
                      true,
                      {kStop},
                      {}},
        MenuFrameCase{"MainStartButtonStarts",
                      MenuScreen::Main,
                      {{}, false, std::nullopt, {kStart}},
                      {kBackground, kLogo},
                      MenuScreen::Main,
                      true,
                      {kStop},
                      {}},
        MenuFrameCase{"MainStartButtonWithLeftAlt",
                      MenuScreen::Main,
                      {{}, true, std::nullopt, {kStart}},
                      {kBackground, kLogo, "box 300", kMultiplayerLabel},
                      MenuScreen::Main,
                      false,
                      {},
                      {}},
        MenuFrameCase{"MainIgnoresShoulderAndEast",
                      MenuScreen::Main,
                      {{}, false, std::nullopt, {kShoulder, kEast}},
                      kMainScreen,
                      MenuScreen::Main,
                      false,
                      {},
                      {}},
        MenuFrameCase{"MainStartClicked",
                      MenuScreen::Main,
                      {{}, false, kStartButton},
                      {kBackground, kLogo, "box 240"},
                      MenuScreen::Main,
                      true,
                      {kStop},
                      {}},
        MenuFrameCase{"MainEnterWithLeftAlt",
                      MenuScreen::Main,
                      {{KEY_ENTER}, true},
                      {kBackground, kLogo, "box 300", kMultiplayerLabel},
                      MenuScreen::Main,
                      false,
                      {},
                      {}},
        MenuFrameCase{"MainStartClickedWithLeftAlt",
                      MenuScreen::Main,
                      {{}, true, kStartButton},
                      {kBackground, kLogo, "box 240", "box 300", kMultiplayerLabel},
                      MenuScreen::Main,
                      false,
                      {},
                      {}},
        MenuFrameCase{"MainMultiplayerClicked",
                      MenuScreen::Main,
                      {{}, false, kMultiplayerButton},
                      {kBackground, kLogo, "box 240", kStartLabel, "box 300"},
                      MenuScreen::Multiplayer,
                      false,
                      {kQuieter},
                      {}},
        MenuFrameCase{"MainEnterWithLeftAltAndMultiplayerClicked",
                      MenuScreen::Main,
                      {{KEY_ENTER}, true, kMultiplayerButton},
                      {kBackground, kLogo, "box 300"},
                      MenuScreen::Multiplayer,
                      false,
                      {kQuieter},
                      {}},
        MenuFrameCase{"MainIgnoresM",
                      MenuScreen::Main,
                      {{KEY_M}},
                      kMainScreen,
                      MenuScreen::Main,
                      false,
                      {},
                      {}},
        MenuFrameCase{"MultiplayerIdle",
                      MenuScreen::Multiplayer,
                      {},
                      kMultiplayerScreen,
                      MenuScreen::Multiplayer,
                      false,
                      {},
                      {}},
        MenuFrameCase{"MultiplayerMGoesBack",
                      MenuScreen::Multiplayer,
                      {{KEY_M}},
                      kMultiplayerScreen,
                      MenuScreen::Main,
                      false,
                      {kLouder},
                      {}},
        MenuFrameCase{"MultiplayerEastGoesBack",
                      MenuScreen::Multiplayer,
                      {{}, false, std::nullopt, {kEast}},
                      kMultiplayerScreen,
                      MenuScreen::Main,
                      false,
                      {kLouder},
                      {}},
        MenuFrameCase{"MultiplayerIgnoresSouthAndStart",
                      MenuScreen::Multiplayer,
                      {{}, false, std::nullopt, {kSouth, kStart}},
                      kMultiplayerScreen,
                      MenuScreen::Multiplayer,
                      false,
                      {},
                      {}},
        MenuFrameCase{
            "MultiplayerCreateClicked",
            MenuScreen::Multiplayer,
            {{}, false, kCreateButton},
            {kDimBackground, kBackHint, kMultiplayerTitle, "box 280", "box 340", kConnectLabel},
            MenuScreen::CreateGame,
            false,
            {},
            {}},
        MenuFrameCase{
            "MultiplayerConnectClicked",
            MenuScreen::Multiplayer,
            {{}, false, kConnectButton},
            {kDimBackground, kBackHint, kMultiplayerTitle, "box 280", kCreateLabel, "box 340"},
            MenuScreen::Connect,
            false,
            {},
            {}},
        MenuFrameCase{
            "MultiplayerMWithCreateClicked",
            MenuScreen::Multiplayer,
            {{KEY_M}, false, kCreateButton},
            {kDimBackground, kBackHint, kMultiplayerTitle, "box 280", "box 340", kConnectLabel},
            MenuScreen::CreateGame,
            false,
            {kLouder},
            {}},
        MenuFrameCase{
            "MultiplayerMWithConnectClicked",
            MenuScreen::Multiplayer,
            {{KEY_M}, false, kConnectButton},
            {kDimBackground, kBackHint, kMultiplayerTitle, "box 280", kCreateLabel, "box 340"},
            MenuScreen::Connect,
            false,
            {kLouder},
            {}},
        MenuFrameCase{"ConnectIsNotImplemented",
                      MenuScreen::Connect,
                      {{KEY_M, KEY_ENTER}, false, kStartButton},
                      {},
                      MenuScreen::Main,
                      false,
                      {kLouder},
                      {"Unimplemented multiplayer menu action"}},
        MenuFrameCase{"CreateGameOpensTheLobby",
                      MenuScreen::CreateGame,
                      {{KEY_M, KEY_ENTER}, false, kStartButton},
                      {},
                      MenuScreen::Lobby,
                      false,
                      {},
                      {}},
        MenuFrameCase{
            "LobbyIdle", MenuScreen::Lobby, {}, kLobbyScreen, MenuScreen::Lobby, false, {}, {}},
        MenuFrameCase{"LobbyMLeaves",
                      MenuScreen::Lobby,
                      {{KEY_M}},
                      kLobbyWithoutButton,
                      MenuScreen::Main,
                      false,
                      {kLouder},
                      {}},
        MenuFrameCase{"LobbyEastLeaves",
                      MenuScreen::Lobby,
                      {{}, false, std::nullopt, {kEast}},
                      kLobbyWithoutButton,
                      MenuScreen::Main,
                      false,
                      {kLouder},
                      {}},
        MenuFrameCase{"LobbyReturnClicked",
                      MenuScreen::Lobby,
                      {{}, false, kReturnButton},
                      {kDimBackground, kReturnHint, kLobbyTitle, kGamemodeHint, "box 470"},
                      MenuScreen::Main,
                      false,
                      {kLouder},
                      {}},
        MenuFrameCase{"LobbyMWithReturnClicked",
                      MenuScreen::Lobby,
                      {{KEY_M}, false, kReturnButton},
                      kLobbyWithoutButton,
                      MenuScreen::Main,
                      false,
                      {kLouder},
                      {}}),
    [](const ::testing::TestParamInfo<MenuFrameCase>& info) {
        // Each case's name becomes the test name, so names must stay unique and made only of
        // letters, digits and underscores.
        return std::string(info.param.name);
    });

TEST_F(MenuTest, EnterLogsThenLoadsItsImagesAndPlaysLoopingMusic) {
    // The double is told not to loop loaded music, so the looping flag checked below can only have
    // been set by enter.
    rl.musicLoopsOnLoad = false;
    currentState = std::make_unique<MainMenuGameState>();
    auto& menu = static_cast<MainMenuGameState&>(*currentState);
    EXPECT_EQ(menu.menuScreen, MenuScreen::Main);
    EXPECT_FALSE(menu.startGameRequested);
    EXPECT_TRUE(rl.calls.empty()) << "construction loads nothing";

    menu.enter();

    EXPECT_EQ(loggedLines(), std::vector<std::string>{"Entering Main Menu!"});
    EXPECT_EQ(rl.calls, (std::vector<std::string>{
                            "LoadTexture data/sprites/bg_menu.png",
                            "LoadTexture data/sprites/menu_logo.png",
                            "LoadMusicStream " + kMusic,
                            "PlayMusicStream " + kMusic + " looping",
                        }));
    EXPECT_EQ(rl.nameOfTexture(menu.backgroundTexture), "data/sprites/bg_menu.png");
    EXPECT_EQ(rl.nameOfTexture(menu.logoTexture), "data/sprites/menu_logo.png");
    // menuMusic is a global outside the menu object, yet enter loads the menu music into it.
    EXPECT_EQ(rl.nameOfMusic(menuMusic), kMusic);
    EXPECT_TRUE(menuMusic.looping);
}

TEST_F(MenuTest, LeaveUnloadsTheMusicThenBothImages) {
    startMenu();

    // Switching to no state runs the menu's leave: the music is unloaded first, then the
    // background and the logo in the order they were loaded.
    switchState(nullptr);

    EXPECT_EQ(rl.calls, (std::vector<std::string>{
                            "UnloadMusicStream " + kMusic,
                            "UnloadTexture data/sprites/bg_menu.png 64x64",
                            "UnloadTexture data/sprites/menu_logo.png 64x64",
                        }));
    // The double's texture and music tables are empty afterwards, so nothing the menu loaded
    // outlives it.
    EXPECT_TRUE(rl.textures.empty());
    EXPECT_TRUE(rl.music.empty());
}

TEST_F(MenuTest, StartRequestHandsOverToTheGameInTheNextFrame) {
    MainMenuGameState& menu = startMenu();
    // A click on the start button requests the start but keeps the menu current for the rest of
    // that frame.
    menuFrame({{}, false, kStartButton});
    ASSERT_EQ(currentState.get(), &menu);
    ASSERT_TRUE(menu.startGameRequested);

    // The next frame feeds the music once more, then releases the menu before anything is drawn.
    menuFrame();

    EXPECT_NE(dynamic_cast<GameplayGameState*>(currentState.get()), nullptr);
    EXPECT_EQ(drawn(), std::vector<std::string>{}) << "the hand-over frame draws nothing";
    std::vector<std::string> audioAndImages =
        rl.callsAmong({"UpdateMusicStream", "UnloadMusicStream", "UnloadTexture", "LoadMusicStream",
                       "LoadTexture", "LoadSound", "LoadRenderTexture"});
    // The four menu records plus at least one game load must be present before the first four are
    // sliced off.
    ASSERT_GE(audioAndImages.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(audioAndImages.begin(), audioAndImages.begin() + 4),
              (std::vector<std::string>{
                  "UpdateMusicStream " + kMusic,
                  "UnloadMusicStream " + kMusic,
                  "UnloadTexture data/sprites/bg_menu.png 64x64",
                  "UnloadTexture data/sprites/menu_logo.png 64x64",
              }));
    // The game's own loads come only after the menu has let go of its music and images.
    EXPECT_TRUE(std::any_of(audioAndImages.begin() + 4, audioAndImages.end(),
                            [](const std::string& call) { return call.rfind("Load", 0) == 0; }));
    for (const auto& [id, name] : rl.textures) {
        EXPECT_TRUE(name != "data/sprites/bg_menu.png" && name != "data/sprites/menu_logo.png")
            << name;
    }
    for (const auto& [id, name] : rl.music) {
        EXPECT_NE(name, kMusic);
    }
}

TEST_F(MenuTest, TheWayThroughTheLobbyAndBackSetsTheVolumeTwice) {
    MainMenuGameState& menu = startMenu();
    // Each step is one frame's input and the sub-screen expected after it. The CreateGame frame
    // reaches the lobby without input, the lobby is held for one frame, and M then leaves it.
    const std::vector<std::pair<Input, MenuScreen>> steps{
        {{{}, false, kMultiplayerButton}, MenuScreen::Multiplayer},
        {{{}, false, kCreateButton}, MenuScreen::CreateGame},
        {{}, MenuScreen::Lobby},
        {{}, MenuScreen::Lobby},
        {{{KEY_M}}, MenuScreen::Main},
        {{}, MenuScreen::Main},
    };
    // The network layer is one shared instance, so its counters are compared as differences from
    // their values before the walk.
    const NetworkLayer::Calls& calls = NetworkLayer::instance().calls();
    const std::int64_t opensBefore = calls.openLobby;
    const std::int64_t closesBefore = calls.closeLobby;
    std::vector<std::string> volumes;
    for (const auto& [input, screen] : steps) {
        menuFrame(input);
        EXPECT_EQ(menu.menuScreen, screen);
        for (const std::string& call : rl.callsNamed("SetMusicVolume")) {
            volumes.push_back(call);
        }
    }
    // Six frames give only two volume changes: down on entering multiplayer and up on leaving the
    // lobby; the CreateGame and lobby frames leave the volume alone.
    EXPECT_EQ(volumes, (std::vector<std::string>{kMusic + " 0.3", kMusic + " 1"}));
    EXPECT_FALSE(menu.startGameRequested);
    // Reaching the lobby opens it once, and leaving with M closes it once.
    EXPECT_EQ(calls.openLobby - opensBefore, 1);
    EXPECT_EQ(calls.closeLobby - closesBefore, 1);
}

// Creating a game starts the network layer only when the boot has not, opens the lobby once, and
// leaves the boot's networkReady alone, whatever it was.
class CreateGameTest : public MenuTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CreateGameTest, OpensTheLobbyAndLeavesNetworkReadyAlone) {
    const bool ready = GetParam();
    // networkReady is a global set before the menu starts; the suite runs once with each value.
    networkReady = ready;
    MainMenuGameState& menu = startMenu(MenuScreen::CreateGame);
    const NetworkLayer::Calls& calls = NetworkLayer::instance().calls();
    const std::int64_t initsBefore = calls.init;
    const std::int64_t opensBefore = calls.openLobby;
    const std::int64_t closesBefore = calls.closeLobby;

    menuFrame();
    // init is called only when networkReady was false, and the menu does not change the flag
    // afterwards.
    EXPECT_EQ(calls.init - initsBefore, ready ? 0 : 1);
    EXPECT_EQ(calls.openLobby - opensBefore, 1);
    EXPECT_EQ(calls.closeLobby - closesBefore, 0);
    EXPECT_EQ(networkReady, ready);
    EXPECT_EQ(menu.menuScreen, MenuScreen::Lobby);

    // A second frame, now in the lobby, draws the plain lobby screen for either flag value.
    menuFrame();
    EXPECT_EQ(drawn(), kLobbyScreen) << "no peer is awaited, so there is no waiting line";
}

// Runs the test with networkReady false and with networkReady true.
INSTANTIATE_TEST_SUITE_P(NetworkReady, CreateGameTest, ::testing::Bool());

}  // namespace
