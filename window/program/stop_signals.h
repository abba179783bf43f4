// A request to stop ends the game the way closing its window does: SIGTERM, Ctrl+C in the
// terminal (SIGINT), the terminal closed (SIGHUP), SIGQUIT and SIGPIPE all end it with the
// status of EXIT, its settings and outputs written, from wherever the game is waiting. On
// Windows the console it was started from stops it so: Ctrl+C, Ctrl+Break and the console
// closed.
#pragma once

#include <chrono>

namespace window {

// From here on those signals, sent to the process (on Windows, those console events), ask the
// game to stop. Called before SDL starts any thread, so that one listening thread receives them
// all and no other thread is ended by one. SDL is told to keep its own handlers away. Where no
// thread can be had (a limit on threads or memory), a handler notes the stop instead, and the
// game sees it at its wait.
void listen_for_stop_signals();

// A stop signal came.
bool stop_requested();

// Sleeps until `until`, or until a stop signal comes.
void sleep_unless_stopped(std::chrono::steady_clock::time_point until);

// Called before SDL ends and before the process is ended: from here on a stop signal no longer
// wakes SDL, and one waking it now has finished first. The game ends as soon as a stop is
// received, which may be while the listening thread is still inside SDL pushing the quit event.
void stop_waking_sdl();

}  // namespace window
