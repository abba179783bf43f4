#include "sim/shared_files.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/hosting/key_script_file.h"
#include "platform/hosting/output_file.h"
#include "platform/hosting/quoted.h"
#include "sim/error.h"

namespace sim {

namespace {

struct NamedFile {
    std::string path;
    std::string shown;  // as the message names it
};

NamedFile option_file(std::string_view option, const std::string& path) {
    return {path, std::string(option) + " " + platform::quoted(path)};
}

}  // namespace

void refuse_shared_files(const Options& options) {
    std::vector<NamedFile> files;
    if (options.key_script_path) {
        // Read from standard input, it is the file behind descriptor 0.
        NamedFile script = option_file("--keys-file", *options.key_script_path);
        if (script.path == platform::standard_input) script.path = "/dev/stdin";
        files.push_back(script);
    }
    if (options.trace_path) files.push_back(option_file("--trace", *options.trace_path));
    if (options.wav_path) files.push_back(option_file("--wav", *options.wav_path));
    for (const ShotRequest& shot : options.shots) files.push_back(option_file("--shot", shot.path));
    files.push_back({"-", "standard output (the end line)"});
    for (std::size_t i = 0; i < files.size(); ++i) {
        for (std::size_t j = i + 1; j < files.size(); ++j) {
            if (platform::same_output(files[i].path, files[j].path))
                throw Error(files[i].shown + " and " + files[j].shown + " are one file: give each its own");
        }
    }
}

}  // namespace sim
