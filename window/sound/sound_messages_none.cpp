#include "window/sound/sound_messages.h"

namespace window {

// Systems other than Linux have no ALSA, and their sound systems report through SDL alone.
void quiet_sound_system_messages() {}

}  // namespace window
