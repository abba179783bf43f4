// The game as the simulator's command line runs it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "sim/runner.h"
#include "tests/game/game_run.h"

namespace game_test {
namespace {

// Runs the program inside the test process and hands back what it printed. A nonzero status fails
// the calling test with the error text, but EXPECT does not stop it, so the output is still
// returned and compared.
std::string simulate(std::vector<std::string_view> args) {
    std::ostringstream out, err;
    const int status = sim::run_program(
        args,
        [] {
            // Resetting comes before main, so a run does not depend on what an earlier test in the
            // same process left behind.
            game::reset_state();
            game::main();
        },
        out, err);
    EXPECT_EQ(status, 0) << err.str();
    return out.str();
}

TEST(GameOnSimulator, ExitChosenAtOnceEndsWhenTheLoadingScreenIsOver) {
    EXPECT_EQ(simulate({"--keys", "down down enter"}), "end: exit 1 at 5300 ms\n");
}

TEST(GameOnSimulator, WithoutADisplayTheBackgroundEndsTheProgramWith255BeforeAnythingIsDrawn) {
    const std::filesystem::path trace = std::filesystem::temp_directory_path() / "quorbinex_no_display.jsonl";
    // A named string, because simulate takes string views, which own no characters.
    const std::string trace_path = trace.string();
    const std::string out = simulate({"--no-display", "--keys", "enter", "--trace", trace_path});
    EXPECT_TRUE(out.ends_with("end: exit 255 at 0 ms\n")) << out;
    std::ifstream in(trace);
    std::string line, last;
    while (std::getline(in, line)) last = line;
    in.close();  // Windows removes no open file
    std::filesystem::remove(trace);
    // The last traced line is the background call at 0 ms, so no drawing call can have followed
    // it.
    EXPECT_EQ(last, R"({"t":0,"op":"setbkcolor","args":[8]})");
}

TEST(GameOnSimulator, TenReturnsScoreOneHundredThenGameOverThenMenu) {
    const std::string script = script_path("ten_returns.keys");
    const std::filesystem::path trace =
        std::filesystem::temp_directory_path() / "quorbinex_ten_returns.jsonl";
    const std::string trace_path = trace.string();
    const std::string out = simulate({"--keys-file", script, "--trace", trace_path});
    // Only the start is compared, which leaves the end time open.
    EXPECT_TRUE(out.starts_with("end: exit 1 at ")) << out;

    std::ifstream in(trace);
    std::string line;
    bool score = false, speed = false, game_over = false, menu_after = false;
    while (std::getline(in, line)) {
        score = score || line.find("SCORE:100") != std::string::npos;
        speed = speed || line.find("SPEED: 2") != std::string::npos;
        // The flags make this a check of order as well: GAME OVER counts only once the score and
        // speed have been seen, and EXIT only after that, so the menu shown before play does not
        // satisfy it.
        if (line.find("GAME OVER") != std::string::npos) game_over = score && speed;
        if (game_over && line.find("\"EXIT\"") != std::string::npos) menu_after = true;
    }
    in.close();  // Windows removes no open file
    std::filesystem::remove(trace);
    EXPECT_TRUE(score);
    EXPECT_TRUE(speed);
    EXPECT_TRUE(game_over);
    EXPECT_TRUE(menu_after);
}

}  // namespace
}  // namespace game_test
