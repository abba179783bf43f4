// A request to stop (SIGTERM, or Ctrl+C in the terminal) ends the game the way closing its
// window does: at once, with the status of EXIT, wherever the game is.
#pragma once

namespace window {

// Installs the handlers. SDL is told to keep its own away, so that no wait has to poll for
// the quit event those would post.
void end_on_stop_signals(int status);

}  // namespace window
