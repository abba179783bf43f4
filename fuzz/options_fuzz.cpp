// The simulator's options, read by the programs' shared command line, on any arguments (the
// input split at NUL bytes): it gives options within their bounds or refuses them with a
// message of one line of printable text that points at --help.
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/checks.h"
#include "platform/hosting/run/run_limits.h"
#include "sim/error.h"
#include "sim/options.h"

using fuzz::check;
using fuzz::printable;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> args;
    while (!rest.empty()) {
        const auto end = rest.find('\0');
        args.push_back(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    try {
        const sim::Options options = sim::parse_options(args);
        if (options.until_ms) check(*options.until_ms >= 0 && *options.until_ms <= platform::longest_run_ms);
        for (const sim::ShotRequest& shot : options.shots) {
            check(!shot.path.empty());
            if (shot.at_ms) check(*shot.at_ms >= 0 && *shot.at_ms <= platform::longest_run_ms);
        }
        if (options.video_scale) check(*options.video_scale >= 1 && *options.video_scale <= 4);
        check(options.cpu_limit_seconds >= 0 && options.cpu_limit_seconds <= 86'400);
        if (options.epoch_seconds)
            check(*options.epoch_seconds >= -platform::furthest_epoch_seconds &&
                  *options.epoch_seconds <= platform::furthest_epoch_seconds);
    } catch (const sim::Error& error) {
        // At most 40 bytes of a token, each as \xHH at worst, and the words around it: the
        // longest words are the video formats' list, about 180 bytes.
        const std::string_view message = error.what();
        check(printable(message) && message.size() < 400 && message.ends_with(" (see quorbinex-sim --help)"));
    }
    return 0;
}
