#pragma once

#include <string>

#include "platform/picture.h"

namespace sim {

// The picture through its palette as a 640x480 PNG. Throws sim::Error naming the path.
void write_png(const std::string& path, const platform::Picture& picture);

}  // namespace sim
