/*
 * Runs game code on a headless host and turns what happens into a GameRecord that tests can query.
 * Both run_game and run_part go through record(), which attaches a host and a Recorder, resets the
 * game's state and then runs the code. The Recorder appends each traced call to the record, and
 * the host ends a run by throwing sim::RunEnd, which is stored there. Indices into `calls` tie the
 * rest together: find() returns them, drawing() takes a range of them and snap_at() looks a
 * picture up by one.
 */
#include "tests/game/game_run.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "game/game.h"
#include "platform/drawing/text_window.h"
#include "platform/graphics.h"
#include "platform/hosting/replay/key_script.h"
#include "platform/machine.h"

namespace game_test {

namespace {

constexpr std::uint8_t console_text_colour = 7;

class Recorder final : public platform::Tracer {
public:
    explicit Recorder(GameRecord& run, std::function<bool(const Call&)> snap)
        : run_(run), snap_(std::move(snap)) {}

    void record(const platform::TraceCall& traced) override {
        // The frame, not a local: a sanitizer may move locals off the stack on every call.
        Call call{platform::testing_support::copy_of(traced),
                  reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0))};
        // The predicate runs before the call is appended, so calls.size() is the index this call
        // is about to get. With 12 calls stored, the picture is filed under 12, the index
        // snap_at() expects.
        if (snap_ && snap_(call)) {
            run_.snaps.push_back(
                {run_.calls.size(), std::make_unique<platform::Picture>(platform::machine().picture)});
        }
        run_.calls.push_back(std::move(call));
    }

private:
    // Not owned: the record must outlive the recorder.
    GameRecord& run_;
    std::function<bool(const Call&)> snap_;
};

}  // namespace

// The count is compared first, which keeps args[k++] in range. An argument that is not an int
// never matches.
bool Call::is(std::string_view name, std::initializer_list<int> values) const {
    if (op != name || args.size() != values.size()) return false;
    std::size_t k = 0;
    for (int value : values) {
        const int* arg = std::get_if<int>(&args[k++]);
        if (!arg || *arg != value) return false;
    }
    return true;
}

// A printf shows its text alone, and only getch shows its return value.
std::string Call::brief() const {
    if (op == "printf") return "printf:" + text.value_or("");
    std::ostringstream out;
    out << op << '(';
    for (std::size_t k = 0; k < args.size(); ++k) {
        if (k) out << ',';
        std::visit([&out](const auto& value) { out << value; }, args[k]);
    }
    out << ')';
    if (ret && op == "getch") out << '=' << *ret;
    return out.str();
}

std::vector<std::size_t> GameRecord::find(std::string_view op) const {
    std::vector<std::size_t> found;
    for (std::size_t k = 0; k < calls.size(); ++k) {
        if (calls[k].op == op) found.push_back(k);
    }
    return found;
}

std::vector<std::string> GameRecord::drawing(std::size_t first, std::size_t last) const {
    std::vector<std::string> briefs;
    // A `last` past the end is cut to the calls there are.
    for (std::size_t k = first; k < last && k < calls.size(); ++k) {
        briefs.push_back(calls[k].brief());
    }
    return briefs;
}

// Needs the exact index of a call the predicate chose; a neighbouring one throws.
const platform::Picture& GameRecord::snap_at(std::size_t call) const {
    for (const Snapshot& snap : snaps) {
        if (snap.call == call) return *snap.picture;
    }
    throw std::logic_error("no picture was kept at call " + std::to_string(call));
}

namespace {

GameRecord record(const std::function<void()>& code, RunSettings settings) {
    GameRecord run;
    sim::HostSettings host_settings;
    host_settings.keys = platform::parse_key_script(settings.keys).keys;
    host_settings.epoch_seconds = settings.epoch_seconds;
    sim::HeadlessHost host(std::move(host_settings));
    Recorder recorder(run, std::move(settings.snap));
    platform::attach(host, &recorder);
    // The game keeps its state in globals, the box height among them, so an earlier run in the
    // same process could otherwise show in this one.
    game::reset_state();
    try {
        code();
    } catch (const sim::RunEnd& end) {
        // Stays unset when the code simply returns, which run_game treats as an error and run_part
        // allows.
        run.end = end;
    }
    return run;
}

}  // namespace

GameRecord run_game(RunSettings settings) {
    GameRecord run = record(game::main, std::move(settings));
    if (!run.end) throw std::logic_error("game::main returned instead of ending through the host");
    return run;
}

GameRecord run_part(const std::function<void()>& part, RunSettings settings) {
    return record(
        [&part] {
            int driver = 0, mode = 0;
            platform::initgraph(&driver, &mode, "");
            part();
        },
        std::move(settings));
}

GameRecord run_game(std::string keys) { return run_game(RunSettings{std::move(keys), 0, {}}); }

std::string script_path(std::string_view name) {
    const char* root = std::getenv("QUORBINEX_SOURCE_DIR");
    // The environment variable wins over the built-in default, even when it is set but empty.
    return std::string(root ? root : QUORBINEX_SOURCE_DIR_DEFAULT) + "/tests/game/scripts/" +
           std::string(name);
}

std::string read_script(std::string_view name) {
    const std::string path = script_path(name);
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string lit_cells(const platform::Picture& picture, int row, int first_column, int count) {
    using platform::TextWindow;
    std::string pattern;
    for (int column = first_column; column < first_column + count; ++column) {
        bool lit = false;
        for (int dy = 0; dy < TextWindow::cell_height && !lit; ++dy) {
            for (int dx = 0; dx < TextWindow::cell_width && !lit; ++dx) {
                // Rows and columns count from 1, pixels from 0: column 3 begins at x = 2 *
                // cell_width. One matching pixel settles a cell and stops both loops.
                lit = picture.at((column - 1) * TextWindow::cell_width + dx,
                                 (row - 1) * TextWindow::cell_height + dy) == console_text_colour;
            }
        }
        pattern += lit ? '#' : ' ';
    }
    return pattern;
}

// "SPEED: 1" gives "###### #", ready to compare with lit_cells().
std::string cell_pattern(std::string_view text) {
    std::string pattern;
    for (char c : text) pattern += c == ' ' ? ' ' : '#';
    return pattern;
}

}  // namespace game_test
