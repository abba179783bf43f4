#include "sim/shared_files.h"

#include <vector>

#include "platform/hosting/files/shared_files.h"
#include "platform/hosting/replay/key_script_file.h"
#include "sim/error.h"

namespace sim {

void refuse_shared_files(const Options& options) {
    using platform::option_file;
    std::vector<platform::NamedFile> files;
    if (options.key_script_path) {
        // Read from standard input, it is the file behind descriptor 0.
        platform::NamedFile script = option_file("--keys-file", *options.key_script_path);
        if (script.path == platform::standard_input) script.path = "/dev/stdin";
        files.push_back(script);
    }
    if (options.trace_path) files.push_back(option_file("--trace", *options.trace_path));
    if (options.wav_path) files.push_back(option_file("--wav", *options.wav_path));
    for (const ShotRequest& shot : options.shots) files.push_back(option_file("--shot", shot.path));
    if (options.video_path) files.push_back(option_file("--video", *options.video_path));
    // With the video on it, the end line goes to standard error.
    if (options.video_path != "-") files.push_back({"-", "standard output (the end line)"});
    if (const auto shared = platform::shared_file(files)) throw Error(*shared);
}

}  // namespace sim
