// Two outputs on one file would leave it corrupt, and an output on a file the run reads would
// replace it: every program refuses such a run before it starts, with the same words.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

struct NamedFile {
    std::string path;
    std::string shown;  // as the message names it
};

// The file given to `option` ("--trace", say), named as the option and the quoted path.
NamedFile option_file(std::string_view option, const std::string& path);

// What is wrong when two of `files` are one file (same_output): the first such two, named;
// none when each has its own.
std::optional<std::string> shared_file(std::span<const NamedFile> files);

}  // namespace platform
