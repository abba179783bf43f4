// Runs small scripted "games" on the headless host, with files in a fresh folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/hosting/files/output_file.h"
#include "sim/error.h"
#include "sim/options.h"
#include "sim/runner.h"
#include "tests/support/temp_dir.h"

namespace sim::testing_support {

using ::testing_support::read_file;
using ::testing_support::TempDirTest;

inline RunEnd run_with(const std::vector<std::string_view>& args, const GameEntry& game) {
    return run(parse_options(args), game);
}

// What the sim::Error (or platform::OutputError) says that a run of no game with `args` throws; empty, and
// the test failed, when it throws none.
inline std::string error_of_run(const std::vector<std::string_view>& args) {
    try {
        run_with(args, [] {});
    } catch (const Error& error) {
        return error.what();
    } catch (const platform::OutputError& error) {
        return error.what();
    }
    ADD_FAILURE() << "no error";
    return {};
}

}  // namespace sim::testing_support
