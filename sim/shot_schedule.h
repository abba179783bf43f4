// The pictures asked for with --shot, each written once: when the display shows the picture
// at its moment, or at the end of the run.
#pragma once

#include <cstdint>
#include <vector>

#include "options.h"
#include "platform/picture.h"

namespace sim {

class ShotSchedule {
public:
    explicit ShotSchedule(std::vector<ShotRequest> shots) : shots_(std::move(shots)), taken_(shots_.size()) {}

    // The display showed `shown` from `from_us` until just before `to_us`.
    void waited(std::int64_t from_us, std::int64_t to_us, const platform::Picture& shown);
    // The run is over: every shot not yet taken gets the picture as it stands at the end.
    void finish(const platform::Picture& last);

private:
    std::vector<ShotRequest> shots_;
    std::vector<bool> taken_;
};

}  // namespace sim
