// The PC speaker: one square-wave tone at a time.
#pragma once

namespace platform {

// A tone of `hz` until nosound; a new call retunes it. 18 Hz or less does nothing.
void sound(int hz);
void nosound();

}  // namespace platform
