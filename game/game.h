// The game's shared state and its screens. Every screen works on these globals and on the drawing
// state the previous screen left behind; none takes arguments.
#pragma once

#include <cstdint>

namespace game {

// The thirteen game-state variables, 16-bit like the ints of the machine the game was written for.
extern std::int16_t ch, r, d, i, spd, scr, by, sy, sx, y, x, midy, midx;

// Stores `value` the way a 16-bit int would: wrapped around, never clamped.
constexpr std::int16_t wrap(int value) { return static_cast<std::int16_t>(value); }

// Back to the values the game starts with, for hosts that run several games in one process.
void reset_state();

// Starts graphics, shows the loading screen, then runs the screens until EXIT ends the program.
void main();

// A screen ends by naming the one to run next. It returns the name instead of calling that
// screen, so screens never nest and a run of any number of games keeps a flat stack.
enum class Screen { menu, ball, gamover, credit, exit };

Screen load();
Screen menu();
Screen ball();
Screen gamover();
Screen credit();

// The play screen's key handler: takes one waiting key code and acts on it. True when the player
// left the game with Esc.
bool box();

// Pieces that several screens draw the same way.
void draw_ball();          // the ball at `x`, `y` (also the program's icon)
void draw_box();           // the box outline at `by`, in the colour in force
void clear_play_screen();  // plain background with the blue border of play
void draw_title();         // the title in the loading screen's and the menu's style

}  // namespace game
