#pragma once

// The game's window, px. Every fixed position on screen is laid out for this size.
constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 600;
