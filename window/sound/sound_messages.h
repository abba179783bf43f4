// What the sound system below SDL says on its own when a device cannot be opened.
#pragma once

namespace window {

// Keeps the sound system's own reports of a failed open off standard error, where SDL's one
// line already says it.
void quiet_sound_system_messages();

}  // namespace window
