// Hundreds of games in a row on the simulator's host: every one is played, the run ends with
// EXIT's status, and memory stays where it was after the first ten.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "game/game.h"
#include "platform/hosting/replay/key_script.h"
#include "platform/machine.h"
#include "sim/headless_host.h"
#include "sim/runner.h"
#include "tests/soak/process_memory.h"
#include "tests/soak/soak_script.h"

#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#endif

namespace soak {
namespace {

// After this many games the process has met everything a game does; later games must not
// raise its peak.
constexpr int warm_up_games = 10;
// How far the kernel's count of resident memory may be off, in kB: it counts pages on each
// processor and adds a processor's count in only when it reaches a batch of 32 or more, so a
// reading may miss up to a batch of 4 kB pages from every processor the process ran on.
long kernel_count_doubt_kb() { return 32L * 4 * std::max(1U, std::thread::hardware_concurrency()); }

int games_wanted() {
    const char* games = std::getenv("QUORBINEX_SOAK_GAMES");
    return games ? std::atoi(games) : 500;
}

// Counts what shows that each game was really played: the frames of play (one poll of the
// keyboard each) and the game starts (play sets the background colour as it begins).
class PlayCounter final : public platform::Tracer {
public:
    void record(const platform::TraceCall& call) override {
        if (call.op == "kbhit") ++frames;
        if (call.op == "setbkcolor") ++background_settings;
    }
    long frames = 0;
    long background_settings = 0;
};

// Reads the peak memory when the clock reaches the start of game `index`, that is after that
// many games: at the same point of the flow each time, the menu waiting for its Enter.
class PeakMemoryWatch final : public sim::HostObserver {
public:
    PeakMemoryWatch(Ending ending, int games) : ending_(ending), games_(games) {}
    void waited(std::int64_t, std::int64_t to_us, const platform::Picture&) override {
        if (after_warm_up_kb < 0 && to_us >= game_start_ms(ending_, warm_up_games) * 1000) {
            after_warm_up_kb = peak_resident_kb();
        }
        if (after_all_kb < 0 && to_us >= game_start_ms(ending_, games_) * 1000)
            after_all_kb = peak_resident_kb();
    }
    void speaker(std::int64_t, int) override {}
    long after_warm_up_kb = -1;
    long after_all_kb = -1;

private:
    Ending ending_;
    int games_;
};

struct SoakRun {
    sim::RunEnd outcome;
    long frames;
    long games_started;
    long peak_kb_after_warm_up;
    long peak_kb_after_all;
    double cpu_seconds;
};

SoakRun run_soak(Ending ending, int games) {
    sim::HostSettings settings;
    settings.keys = platform::parse_key_script(soak_script(ending, games)).keys;
    PeakMemoryWatch watch(ending, games);
    // The first reading pages in code and buffers of its own, which would count against the
    // games if it came first after the warm-up.
    peak_resident_kb();
    PlayCounter counter;
    sim::HeadlessHost host(std::move(settings), &watch);
    const double cpu_before = cpu_seconds();
    platform::attach(host, &counter);
    game::reset_state();
    sim::RunEnd outcome{sim::EndReason::exit, 0, {}};
    try {
        game::main();
    } catch (const sim::RunEnd& end) {
        outcome = end;
    }
    // Start-up sets the background colour once before any game.
    const double cpu = cpu_seconds() - cpu_before;
    return {
        outcome, counter.frames, counter.background_settings - 1, watch.after_warm_up_kb, watch.after_all_kb,
        cpu};
}

// Under AddressSanitizer freed memory is held back in quarantine, and under valgrind the peak is
// valgrind's own, so both grow with every allocation; there the leak checks stand in for the
// comparison.
#if defined(__SANITIZE_ADDRESS__)  // g++
#define QUORBINEX_UNDER_ASAN 1
#elif defined(__has_feature)  // clang
#if __has_feature(address_sanitizer)
#define QUORBINEX_UNDER_ASAN 1
#endif
#endif

bool peak_is_meaningful() {
#if defined(QUORBINEX_UNDER_ASAN)
    return false;
#elif __has_include(<valgrind/valgrind.h>)
    return RUNNING_ON_VALGRIND == 0;
#else
    return true;
#endif
}

struct SoakCase {
    const char* name;
    Ending ending;
    // Frames of play in each game: the missed first ball ends play after 297; Esc pressed a
    // second into play is read in the frame that begins at that second.
    long frames_per_game;
};

void PrintTo(const SoakCase& soak_case, std::ostream* out) { *out << soak_case.name; }

class Soak : public ::testing::TestWithParam<SoakCase> {};

TEST_P(Soak, EveryGameIsPlayedAndMemoryStaysFlat) {
    const SoakCase& soak_case = GetParam();
    const int games = games_wanted();
    ASSERT_GT(games, warm_up_games) << "QUORBINEX_SOAK_GAMES must exceed the warm-up";

    const SoakRun run = run_soak(soak_case.ending, games);

    EXPECT_EQ(sim::end_line(run.outcome),
              "end: exit 1 at " + std::to_string(game_start_ms(soak_case.ending, games)) + " ms");
    EXPECT_EQ(run.games_started, games);
    EXPECT_EQ(run.frames, soak_case.frames_per_game * games);
    ASSERT_GT(run.peak_kb_after_warm_up, 0);
    if (peak_is_meaningful()) {
        // The peak is the larger of the last peak the kernel noted and its count now, both
        // within its doubt either way; a leak of a picture in each game would pass it by far.
        EXPECT_LE(run.peak_kb_after_all, run.peak_kb_after_warm_up + kernel_count_doubt_kb());
    }

    std::cout << "soak, " << games << " games " << soak_case.name << ": " << sim::end_line(run.outcome)
              << "; " << run.frames << " frames of play; peak memory " << run.peak_kb_after_warm_up
              << " kB after " << warm_up_games << " games, " << run.peak_kb_after_all << " kB after " << games
              << "; " << run.cpu_seconds << " s CPU\n";
}

INSTANTIATE_TEST_SUITE_P(GameAfterGame, Soak,
                         ::testing::Values(SoakCase{"missed", Ending::missed, 297},
                                           SoakCase{"abandoned", Ending::abandoned, 101}),
                         [](const auto& test) { return std::string(test.param.name); });

// The simulator program itself, given the whole session as a script file, ends it the same way.
TEST(SoakProgram, TheSimulatorEndsTheSessionWithExit) {
    const int games = games_wanted();
    const auto dir =
        std::filesystem::temp_directory_path() / ("quorbinex-soak-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "session.keys") << soak_script(Ending::missed, games);

    const std::string command = std::string("'") + QUORBINEX_SIM_PATH + "' --keys-file '" +
                                (dir / "session.keys").string() + "' >'" + (dir / "out").string() +
                                "' </dev/null";
    const int raw = std::system(command.c_str());
    std::ifstream out(dir / "out");
    std::stringstream text;
    text << out.rdbuf();
    std::filesystem::remove_all(dir);

    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    EXPECT_EQ(text.str(), "end: exit 1 at " + std::to_string(game_start_ms(Ending::missed, games)) + " ms\n");
}

}  // namespace
}  // namespace soak
