// The game's shared state and its screens. Every screen works on these globals and on the drawing
// state the previous screen left behind; none takes arguments.
#pragma once

#include <cstdint>

namespace game {

// The thirteen game-state variables, 16-bit like the ints of the machine the game was written for.
extern std::int16_t ch;    // the menu's choice, taken mod 2 each pass: 1 START, 0 CREDITS, else EXIT
extern std::int16_t r;     // the ball's radius
extern std::int16_t d;     // the debugging overlay switch: 1 shows it
extern std::int16_t i;     // the loop counter every screen shares (bar, rings, curtains, arcs, pause)
extern std::int16_t spd;   // the ball's step in pixels each frame; the status line shows spd - 1
extern std::int16_t scr;   // the score: 10 a return
extern std::int16_t by;    // the box's top edge; the box is 60 pixels tall
extern std::int16_t sy;    // the ball's vertical direction: 1 down, 0 up
extern std::int16_t sx;    // the ball's horizontal direction: 1 right, 0 left
extern std::int16_t y;     // the ball's centre, down
extern std::int16_t x;     // the ball's centre, across
extern std::int16_t midy;  // the middle row, getmaxy() / 2
extern std::int16_t midx;  // the middle column, getmaxx() / 2

// Stores `value` the way a 16-bit int would: wrapped around, never clamped.
constexpr std::int16_t wrap(int value) { return static_cast<std::int16_t>(value); }

// Back to the values the game starts with, for hosts that run several games in one process.
void reset_state();

// Starts graphics, shows the loading screen, then runs the screens until EXIT ends the program.
void main();

// The game from power-on, as every program starts a run of it: the state reset, then main.
void power_on();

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
