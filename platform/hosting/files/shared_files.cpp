/*
 * Labels files for messages and compares them pair by pair, returning a finished sentence at the
 * first clash.
 */
#include "platform/hosting/files/shared_files.h"

#include "platform/hosting/files/output_file.h"
#include "platform/hosting/files/quoted.h"

namespace platform {

NamedFile option_file(std::string_view option, const std::string& path) {
    return {path, std::string(option) + " " + in_quotes(path)};
}

std::optional<std::string> shared_file(std::span<const NamedFile> files) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        for (std::size_t j = i + 1; j < files.size(); ++j) {
            // `j` starts past `i`, so no file meets itself; fewer than two files give none.
            if (same_output(files[i].path, files[j].path))
                return files[i].shown + " and " + files[j].shown + " are one file: give each its own";
        }
    }
    return std::nullopt;
}

}  // namespace platform
