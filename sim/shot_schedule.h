// The pictures asked for with --shot, each written once: when the display shows the picture
// at its moment, or at the end of the run.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/drawing/picture.h"
#include "platform/hosting/files/output_file.h"
#include "sim/options.h"

namespace sim {

class ShotSchedule {
public:
    // Opens every file now, so that one that cannot be written stops the run before it starts.
    explicit ShotSchedule(const std::vector<ShotRequest>& shots);

    // The display showed `shown` from `from_us` until just before `to_us`.
    void waited(std::int64_t from_us, std::int64_t to_us, const platform::Picture& shown);
    // The run is over: every shot not yet taken gets the picture as it stands at the end.
    void finish(const platform::Picture& last);
    // The shots' files, to replace their targets together with the run's other files; until
    // then a taken shot waits beside its target, and a run that stops leaves every target as it was.
    std::vector<platform::OutputFile*> files() const;

private:
    struct Shot {
        std::optional<std::int64_t> at_ms;
        std::unique_ptr<platform::OutputFile> file;
        bool taken = false;
    };

    static void take(Shot& shot, const platform::Picture& picture);

    std::vector<Shot> shots_;
};

}  // namespace sim
