/*
 * Checks the centred button and wobbling title widgets against the recording double, with a
 * default font the double measures by glyph count. Button tests call the widget once between
 * BeginDrawing and EndDrawing, then compare the recorded box and label. They cover the size rules,
 * hover colouring, clicks at the box edges and a held mouse button. Title tests parse the
 * DrawTextPro record and compare its position, rotation and bobbing against the time the double
 * reports.
 */
#include "ui/widgets.h"

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screens/shared_assets.h"
#include "tests/support/game_test.h"

// The double measures every glyph half the font size wide plus 1 px of spacing between glyphs, and
// the font size high; the expected boxes below follow from that.

namespace {

// Loaded as defaultFont in SetUp; every label and title record names this path.
const std::string kFont = "data/fonts/defaultfont.fnt";
const std::string kBoxColour = " 1 10 76,63,47,255";      // roundness, segments, DARKBROWN
const std::string kHoverColour = " 1 10 127,106,79,255";  // roundness, segments, BROWN

class WidgetTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The widgets measure and draw with the global defaultFont, so each test loads it from the
        // double before any frame.
        defaultFont = LoadFont(kFont.c_str());
    }
    void TearDown() override {
        // Cleared before GameTest tears down, so the global keeps no font from this test into the
        // next.
        defaultFont = Font{};
        GameTest::TearDown();
    }

    // One frame that calls the button once; the calls it made are left in rl.calls.
    static bool buttonFrame(const std::string& text, float y, float fontSize) {
        rl.clearCalls();
        BeginDrawing();
        bool clicked = centeredButton(text, y, fontSize);
        EndDrawing();
        return clicked;
    }

    static std::vector<std::string> drawing() {
        return rl.callsAmong({"DrawRectangleRounded", "DrawTextEx"});
    }
};

struct BoxCase {
    const char* name;
    std::string text;
    float fontSize;
    int renderWidth;
    std::string box;    // x y width height
    std::string label;  // x y of the label
};

void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}

class ButtonBoxTest : public WidgetTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(ButtonBoxTest, BoxHugsTheCentredLabelWithAMinimumSide) {
    const BoxCase& c = GetParam();
    rl.renderWidth = c.renderWidth;

    EXPECT_FALSE(buttonFrame(c.text, 240, c.fontSize));

    // The size is printed with default stream formatting, matching the record, so 50 prints as 50
    // and 1 as 1.
    std::ostringstream size;
    size << c.fontSize;
    EXPECT_EQ(drawing(), (std::vector<std::string>{
                             "DrawRectangleRounded " + c.box + kBoxColour,
                             "DrawTextEx " + kFont + " '" + c.text + "' " + c.label + " " +
                                 size.str() + " 1 255,255,255,255",
                         }));
}

// With w the measured label width, the box x is half the render width minus w/2, its width is w+9
// and its height is the font size+4, each at least 10. The label sits 4 px right of and 2 px below
// the box corner. For TwoGlyphs, w is 25+25+1 = 51, giving x 374.5 and a 60 by 54 box. The
// Cyrillic word counts 11 glyphs, not bytes: w is 285 at x 817.5. A box wider than the render gets
// a negative x.
INSTANTIATE_TEST_SUITE_P(
    Labels, ButtonBoxTest,
    ::testing::Values(BoxCase{"Empty", "", 50, 800, "400 240 10 10", "404 242"},
                      BoxCase{"HalfPixelLabel", "a", 1, 800, "399.75 240 10 10", "403.75 242"},
                      BoxCase{"OnePixelWide", "a", 2, 800, "399.5 240 10 10", "403.5 242"},
                      BoxCase{"SixPixelsHigh", "a", 6, 800, "398.5 240 12 10", "402.5 242"},
                      BoxCase{"SevenPixelsHigh", "a", 7, 800, "398.25 240 12.5 11", "402.25 242"},
                      BoxCase{"TwoGlyphs", "ab", 50, 800, "374.5 240 60 54", "378.5 242"},
                      BoxCase{"CyrillicOnAWideRender", "Мультиплеер", 50, 1920, "817.5 240 294 54",
                              "821.5 242"},
                      BoxCase{"WiderThanTheRender", std::string(40, 'W'), 50, 800,
                              "-119.5 240 1048 54", "-115.5 242"}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

// "ab" at size 50 and y 100: the box spans x 374.5 to 434.5 and y 100 to 154.
struct PointerCase {
    const char* name;
    Vector2 mouse;
    int pressedButton;  // -1: none
    bool clicked;
    bool hovered;
};

void PrintTo(const PointerCase& c, std::ostream* os) {
    *os << c.name;
}

class ButtonPointerTest : public WidgetTest, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(ButtonPointerTest, HoverColoursTheBoxAndALeftPressOverItClicks) {
    const PointerCase& c = GetParam();
    // The mouse stays at the case's point for the whole frame; a button is pressed only when the
    // case names one.
    rl.mouse = c.mouse;
    if (c.pressedButton >= 0) {
        rl.mouseButtonsPressed.insert(c.pressedButton);
    }

    EXPECT_EQ(buttonFrame("ab", 100, 50), c.clicked);

    // The box takes the hover colour whenever the pointer is over it, pressed or not.
    std::vector<std::string> expected{"DrawRectangleRounded 374.5 100 60 54" +
                                      (c.hovered ? kHoverColour : kBoxColour)};
    // A clicking frame records the box but no label.
    if (!c.clicked) {
        expected.push_back("DrawTextEx " + kFont + " 'ab' 378.5 102 50 1 255,255,255,255");
    }
    EXPECT_EQ(drawing(), expected);
    // Away from the box the mouse button is not even looked at.
    EXPECT_EQ(rl.callsNamed("IsMouseButtonPressed").empty(), !c.hovered);
}

// The box covers x from 374.5 up to, but not including, 434.5 and y from 100 up to, but not
// including, 154. The top-left corner and 434.4,153.9 click, while x 434.5 or y 154 fall outside.
// A right button over the box only hovers.
INSTANTIATE_TEST_SUITE_P(
    Pointer, ButtonPointerTest,
    ::testing::Values(
        PointerCase{"Away", {0, 0}, -1, false, false},
        PointerCase{"PressedAway", {0, 0}, MOUSE_BUTTON_LEFT, false, false},
        PointerCase{"PressedJustRightOfTheBox", {434.5f, 120}, MOUSE_BUTTON_LEFT, false, false},
        PointerCase{"PressedJustBelowTheBox", {400, 154}, MOUSE_BUTTON_LEFT, false, false},
        PointerCase{"Hovering", {400, 120}, -1, false, true},
        PointerCase{"RightButtonOver", {400, 120}, MOUSE_BUTTON_RIGHT, false, true},
        PointerCase{"LeftButtonOver", {400, 120}, MOUSE_BUTTON_LEFT, true, true},
        PointerCase{"LeftButtonOnTheTopLeftCorner", {374.5f, 100}, MOUSE_BUTTON_LEFT, true, true},
        PointerCase{"LeftButtonOnTheLastPixel", {434.4f, 153.9f}, MOUSE_BUTTON_LEFT, true, true}),
    [](const ::testing::TestParamInfo<PointerCase>& info) { return std::string(info.param.name); });

TEST_F(WidgetTest, HeldButtonClicksOnlyInTheFrameItWentDown) {
    rl.mouse = {400, 120};
    // The press is set once, before the first frame only.
    rl.mouseButtonsPressed.insert(MOUSE_BUTTON_LEFT);
    EXPECT_TRUE(buttonFrame("ab", 100, 50));

    // Still held over the box: the press belonged to the first frame only.
    for (int frame = 0; frame < 2; ++frame) {
        // Later frames report no new press, so the box stays hovered and its label is drawn again.
        EXPECT_FALSE(buttonFrame("ab", 100, 50));
        EXPECT_EQ(drawing(), (std::vector<std::string>{
                                 "DrawRectangleRounded 374.5 100 60 54" + kHoverColour,
                                 "DrawTextEx " + kFont + " 'ab' 378.5 102 50 1 255,255,255,255",
                             }));
    }
}

struct TitleCase {
    const char* name;
    double time;  // s
    int renderWidth;
    float y;
};

void PrintTo(const TitleCase& c, std::ostream* os) {
    *os << c.name;
}

class TitleTest : public WidgetTest, public ::testing::WithParamInterface<TitleCase> {};

// The numbers of a DrawTextPro record after its quoted text.
struct TitleDraw {
    std::string head;  // font and quoted text
    float x, y, originX, originY, rotation, size, spacing;
    std::string tint;
};

// The last quote followed by a space closes the text, so head keeps that quote and the numbers
// start two characters later; the tint is read as one word.
TitleDraw parseTitle(const std::string& record) {
    std::size_t textEnd = record.rfind("' ");
    TitleDraw draw{};
    draw.head = record.substr(0, textEnd + 1);
    std::istringstream numbers(record.substr(textEnd + 2));
    numbers >> draw.x >> draw.y >> draw.originX >> draw.originY >> draw.rotation >> draw.size >>
        draw.spacing >> draw.tint;
    return draw;
}

TEST_P(TitleTest, RocksAndBobsWithTimeAroundItsCentredSpot) {
    const TitleCase& c = GetParam();
    rl.time = c.time;
    rl.renderWidth = c.renderWidth;

    BeginDrawing();
    wobblingTitle("Лобби", c.y);
    EndDrawing();

    std::vector<std::string> records = rl.callsNamed("DrawTextPro");
    ASSERT_EQ(records.size(), 1u);
    TitleDraw draw = parseTitle(records[0]);
    EXPECT_EQ(draw.head, kFont + " 'Лобби'");
    // Five glyphs of 25 px and four gaps of 1 px: 129 px, centred on the render width.
    EXPECT_FLOAT_EQ(draw.x, c.renderWidth * 0.5f - 64.5f);
    // Six significant digits survive the record; a phase taken in float would be off by far more.
    EXPECT_NEAR(draw.y, std::sin(c.time) * 4.0 + c.y, 2e-3);
    // Rotation follows sin(2t) and y follows 4·sin(t): after one second y is about 100+3.37 and
    // rotation about 0.909.
    EXPECT_NEAR(draw.rotation, std::sin(2.0 * c.time), 2e-6);
    // The origin stays at 50,0 whatever the text width, while the checked x is already the render
    // centre minus half the width.
    EXPECT_EQ(draw.originX, 50);
    EXPECT_EQ(draw.originY, 0);
    EXPECT_EQ(draw.size, 50);
    EXPECT_EQ(draw.spacing, 1);
    EXPECT_EQ(draw.tint, "255,255,255,255");
}

INSTANTIATE_TEST_SUITE_P(Times, TitleTest,
                         ::testing::Values(TitleCase{"AtStart", 0, 800, 100},
                                           TitleCase{"AfterOneSecond", 1.0, 800, 100},
                                           TitleCase{"WideRender", 2.5, 1280, 300},
                                           TitleCase{"AfterMoreThanADay", 100000.3, 800, 100}),
                         [](const ::testing::TestParamInfo<TitleCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(WidgetTest, TitleAtTimeZeroIsUnrotatedAtItsY) {
    BeginDrawing();
    wobblingTitle("ab", 100);
    EndDrawing();

    // At t 0 both sines are 0, so y is exactly 100 and the rotation 0; x is 400 minus 51/2 = 374.5
    // for 'ab' at size 50.
    EXPECT_EQ(rl.callsNamed("DrawTextPro"),
              (std::vector<std::string>{kFont + " 'ab' 374.5 100 50 0 0 50 1 255,255,255,255"}));
}

}  // namespace
