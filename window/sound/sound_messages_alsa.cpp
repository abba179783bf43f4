#include <alsa/asoundlib.h>

#include "window/sound/sound_messages.h"

namespace window {

namespace {

// ALSA reports each step of a failed open on standard error.
extern "C" void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void quiet_sound_system_messages() { snd_lib_error_set_handler(ignore_alsa_error); }

}  // namespace window
