// One run of a game on the headless host, as the command line asks for it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "platform/hosting/run/session.h"
#include "sim/headless_host.h"
#include "sim/options.h"

namespace sim {

// The game's entry, called once the machine is attached to the host.
using GameEntry = platform::GameEntry;

// The last line the simulator prints, without its line break.
std::string end_line(const RunEnd& end);

// Runs `game` on the headless host to its end and writes the files the options ask for. A game that
// returns ends as exit 0, as returning from a C main would. Throws sim::Error for a bad script
// or file.
RunEnd run(const Options& options, const GameEntry& game);

using platform::internal_error_status;

// The whole simulator: options, run, last line. Returns the process's exit status.
int run_program(std::span<const std::string_view> args, const GameEntry& game, std::ostream& out,
                std::ostream& err);

}  // namespace sim
