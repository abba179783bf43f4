/*
 * Writes each shot's picture as a PNG once, from the waited() span that covers its moment or else
 * from finish(), and leaves the completed files for files() to hand over.
 */
#include "sim/shot_schedule.h"

#include "platform/hosting/files/png_file.h"

namespace sim {

ShotSchedule::ShotSchedule(const std::vector<ShotRequest>& shots) {
    for (const ShotRequest& shot : shots) {
        shots_.push_back({shot.at_ms, std::make_unique<platform::OutputFile>(shot.path, "picture")});
    }
}

void ShotSchedule::take(Shot& shot, const platform::Picture& picture) {
    platform::write_png(*shot.file, picture);
    shot.file->complete();
    shot.taken = true;
}

void ShotSchedule::waited(std::int64_t from_us, std::int64_t to_us, const platform::Picture& shown) {
    for (Shot& shot : shots_) {
        if (shot.taken || !shot.at_ms) continue;
        const std::int64_t at_us = *shot.at_ms * 1000;
        // The end is excluded so that adjoining spans cannot both claim a moment: a shot at 5 ms
        // is 5000 us, passed over by 4000 to 5000 and taken by 5000 to 6000.
        if (from_us <= at_us && at_us < to_us) take(shot, shown);
    }
}

void ShotSchedule::finish(const platform::Picture& last) {
    for (Shot& shot : shots_) {
        if (!shot.taken) take(shot, last);
    }
}

std::vector<platform::OutputFile*> ShotSchedule::files() const {
    std::vector<platform::OutputFile*> files;
    for (const Shot& shot : shots_) files.push_back(shot.file.get());
    return files;
}

}  // namespace sim
