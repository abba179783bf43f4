/*
 * Fills each line greedily; splitting at whitespace turns runs of spaces and line breaks in the
 * text into single separators, and a word longer than the width keeps a line to itself.
 */
#include "platform/hosting/command_line/help_layout.h"

#include <sstream>

namespace platform {

std::string wrapped(const std::string& text, std::size_t width) {
    std::istringstream words(text);
    std::string out, line, word;
    while (words >> word) {
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return out + line;
}

}  // namespace platform
