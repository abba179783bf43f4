// Runs the game on the headless host with a key script and keeps what it did: every call into
// the platform, pictures at chosen calls, and how the run ended.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/drawing/picture.h"
#include "sim/headless_host.h"
#include "tests/support/copied_call.h"

namespace game_test {

struct Call : platform::testing_support::CopiedCall {
    // Where the stack stood when the call was made: equal depths mean no screen nested.
    std::uintptr_t stack = 0;

    std::int64_t t_ms() const { return t_us / 1000; }
    int num(std::size_t k) const { return std::get<int>(args.at(k)); }
    bool is(std::string_view name, std::initializer_list<int> values) const;
    // "rectangle(1,1,638,478)", "outtextxy(30,20,QUORBINEX)", "printf:LOADING", "getch()=13".
    std::string brief() const;
};

struct RunSettings {
    std::string keys;
    std::int64_t epoch_seconds = 0;
    // A picture is kept at each call for which this is true, as the screen stands at that call
    // (for a delay: the picture shown during the wait; for a getch: the one the key was read on).
    std::function<bool(const Call&)> snap;
};

struct Snapshot {
    std::size_t call;
    std::unique_ptr<platform::Picture> picture;
};

struct GameRecord {
    std::vector<Call> calls;
    std::optional<sim::RunEnd> end;  // none when the code run returned
    std::vector<Snapshot> snaps;

    // Indices of the calls of `op`, in call order.
    std::vector<std::size_t> find(std::string_view op) const;
    // The calls in [first, last), as brief() writes them.
    std::vector<std::string> drawing(std::size_t first, std::size_t last) const;
    const platform::Picture& snap_at(std::size_t call) const;
};

// The whole game, from game::main.
GameRecord run_game(RunSettings settings);
GameRecord run_game(std::string keys);
// Only `part` of the game, on a machine whose graphics have been started.
GameRecord run_part(const std::function<void()>& part, RunSettings settings = {});

// A key script of tests/game/scripts: its path, and its text.
std::string script_path(std::string_view name);
std::string read_script(std::string_view name);

// One character a cell of a console row: '#' where the cell has a pixel in the console's text
// colour, ' ' where it has none.
std::string lit_cells(const platform::Picture& picture, int row, int first_column, int count);
// The same pattern for a text as it should show: '#' for each character but a space.
std::string cell_pattern(std::string_view text);

}  // namespace game_test
