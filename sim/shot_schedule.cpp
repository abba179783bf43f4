#include "shot_schedule.h"

#include "png_writer.h"

namespace sim {

void ShotSchedule::waited(std::int64_t from_us, std::int64_t to_us, const platform::Picture& shown) {
    for (std::size_t i = 0; i < shots_.size(); ++i) {
        if (taken_[i] || !shots_[i].at_ms) continue;
        const std::int64_t at_us = *shots_[i].at_ms * 1000;
        if (from_us <= at_us && at_us < to_us) {
            write_png(shots_[i].path, shown);
            taken_[i] = true;
        }
    }
}

void ShotSchedule::finish(const platform::Picture& last) {
    for (std::size_t i = 0; i < shots_.size(); ++i) {
        if (!taken_[i]) write_png(shots_[i].path, last);
        taken_[i] = true;
    }
}

}  // namespace sim
