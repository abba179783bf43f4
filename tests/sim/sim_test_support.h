// Runs small scripted "games" on the headless host, with files in a fresh folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "sim/error.h"
#include "sim/options.h"
#include "sim/runner.h"

namespace sim::testing_support {

inline Outcome run_with(const std::vector<std::string_view>& args, const GameEntry& game) {
    return run(parse_options(args), game);
}

// What the sim::Error says that a run of no game with `args` throws; empty, and the test
// failed, when it throws none.
inline std::string error_of_run(const std::vector<std::string_view>& args) {
    try {
        run_with(args, [] {});
    } catch (const Error& error) {
        return error.what();
    }
    ADD_FAILURE() << "no error";
    return {};
}

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A folder of its own for each test, removed afterwards.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ =
            std::filesystem::temp_directory_path() / ("quorbinex-" + std::string(info->test_suite_name()) +
                                                      "-" + info->name() + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string path(std::string_view name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
};

}  // namespace sim::testing_support
