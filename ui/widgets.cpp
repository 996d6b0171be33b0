#include "ui/widgets.h"

#include <cmath>

#include "raylib.h"
#include "screens/shared_assets.h"

namespace {

constexpr float kSpacing = 1.0f;       // px between glyphs
constexpr float kPadLeft = 4.0f;       // px between the box's left edge and the label
constexpr float kPadRight = 5.0f;      // px between the label and the box's right edge
constexpr float kPadVertical = 2.0f;   // px above and below the label
constexpr float kMinBoxSide = 10.0f;   // px; an empty label still gets a box to click
constexpr float kRoundness = 1.0f;     // fully rounded ends
constexpr int kSegments = 10;          // per rounded corner
constexpr float kTitleSize = 50.0f;    // px
constexpr double kRockRate = 2.0;      // radians of the rocking phase per second
constexpr double kBobAmplitude = 4.0;  // px up and down
constexpr Vector2 kTitlePivot{50, 0};  // px from the line's top-left corner

// Left edge of a text of this width centred on the render width.
float centeredX(float textWidth) {
    return static_cast<float>(GetRenderWidth()) * 0.5f - textWidth * 0.5f;
}

}  // namespace

bool centeredButton(const std::string& text, float y, float fontSize) {
    Vector2 textSize = MeasureTextEx(defaultFont, text.c_str(), fontSize, kSpacing);
    float x = centeredX(textSize.x);
    float width = textSize.x + kPadLeft + kPadRight;
    float height = textSize.y + 2 * kPadVertical;
    Rectangle box{x, y, width > kMinBoxSide ? width : kMinBoxSide,
                  height > kMinBoxSide ? height : kMinBoxSide};

    if (CheckCollisionPointRec(GetMousePosition(), box)) {
        DrawRectangleRounded(box, kRoundness, kSegments, BROWN);
        // The label is left out in the frame of the click, which reads as the button being pushed.
        if (IsMouseButtonPressed(MOUSE_BUTTON_LEFT)) {
            return true;
        }
    } else {
        DrawRectangleRounded(box, kRoundness, kSegments, DARKBROWN);
    }
    DrawTextEx(defaultFont, text.c_str(), Vector2{x + kPadLeft, y + kPadVertical}, fontSize,
               kSpacing, WHITE);
    return false;
}

void wobblingTitle(const std::string& text, float y) {
    Vector2 textSize = MeasureTextEx(defaultFont, text.c_str(), kTitleSize, kSpacing);
    // In double precision: the game's clock grows large enough for float phases to jitter.
    float rotation = static_cast<float>(std::sin(kRockRate * GetTime()));  // degrees
    float x = centeredX(textSize.x);
    float bobbedY = static_cast<float>(std::sin(GetTime()) * kBobAmplitude + y);
    DrawTextPro(defaultFont, text.c_str(), Vector2{x, bobbedY}, kTitlePivot, rotation, kTitleSize,
                kSpacing, WHITE);
}
