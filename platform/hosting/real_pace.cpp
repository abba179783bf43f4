#include "platform/hosting/real_pace.h"

#include <algorithm>

namespace platform {

std::int64_t RealPace::deadline_us(std::int64_t from_us, std::int64_t until_us, std::int64_t real_now_us) {
    const std::int64_t anchored_now_us = real_now_us - from_us;
    if (!origin_us_ || anchored_now_us - *origin_us_ > slack_us || *origin_us_ - anchored_now_us > slack_us)
        origin_us_ = anchored_now_us;
    return std::max(real_now_us, *origin_us_ + until_us);
}

}  // namespace platform
