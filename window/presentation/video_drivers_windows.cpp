#include "window/presentation/video_drivers.h"

namespace window {

// No variable names Windows' desktop: SDL's reason is the whole story.
std::string no_display_reason(const DisplayEnvironment&, std::string_view sdl_error) {
    return std::string(sdl_error);
}

}  // namespace window
