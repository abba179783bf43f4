// The window's settings reader on any text: it gives settings within their bounds, which read
// back as themselves once written, or refuses the text with a reason of one line.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/checks.h"
#include "window/settings/settings_file.h"

using fuzz::check;
using fuzz::printable;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto settings = window::parse_settings(text, why);
    if (!settings) {
        check(!why.empty() && printable(why) && why.size() < 300);
        return 0;
    }
    check(settings->volume >= 0 && settings->volume <= 100);
    check((settings->window_width == 0) == (settings->window_height == 0));
    std::string again_why;
    const auto again = window::parse_settings(window::format_settings(*settings), again_why);
    check(again && *again == *settings);
    return 0;
}
