// Print Screen: the picture as the player sees it, 640 by 480 in the palette's colours, saved
// as a PNG in the user's pictures folder and named by the date and time.
#pragma once

#include <ctime>
#include <optional>
#include <string>

#include "platform/drawing/picture.h"

namespace window {

// quorbinex-2026-12-23-210455.png for that local time.
std::string screenshot_name(const std::tm& local_time);

// Saves `picture` in the pictures folder (user_folders.h) (made if need be) under a name no file has yet, and
// returns its path. Throws platform::OutputError or std::runtime_error.
std::string save_screenshot(const platform::Picture& picture);

}  // namespace window
