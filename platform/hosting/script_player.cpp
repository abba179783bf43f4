/*
 * Plays a key script against a clock it is given: each wait moves the clock, then types the keys
 * that have come due. Every ending leaves by throwing a RunEnd, so no call returns once the run is
 * over.
 */
#include "platform/hosting/script_player.h"

#include <algorithm>
#include <utility>

namespace platform {

ScriptPlayer::ScriptPlayer(std::vector<ScriptedKey> keys, std::int64_t limit_us, ScriptClock& clock)
    : keys_(std::move(keys)), limit_us_(limit_us), clock_(clock) {}

void ScriptPlayer::pump_keys(KeyQueue& queue) { keyboard_.type_due(clock_.now_us(), queue); }

void ScriptPlayer::wait_until(std::int64_t until_us, KeyQueue& queue) {
    // With a limit of 500 ms, a wait until 700 asks the clock for 500 and ends the run; a wait
    // until exactly 500 goes on.
    clock_.pass_until(std::min(until_us, limit_us_));
    if (until_us > limit_us_) end_run(EndReason::time_limit);
    pump_keys(queue);
}

void ScriptPlayer::wait_for_key(KeyQueue& queue) {
    pump_keys(queue);
    if (!queue.empty()) return;
    const auto next_key_us = keyboard_.next_key_us();
    if (!next_key_us) end_run(EndReason::waiting_for_key);
    // A next key beyond the limit ends the run as a time limit.
    wait_until(*next_key_us, queue);
}

void ScriptPlayer::end(int status) { end_run(EndReason::exit, status); }

void ScriptPlayer::end_run(EndReason reason, int status) { throw RunEnd{reason, status, clock_.now_us()}; }

}  // namespace platform
