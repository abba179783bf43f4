#include "web/screen_words.h"

#include <algorithm>
#include <array>
#include <utility>
#include <variant>

namespace web {

namespace {

// The texts by which the game's screens are known: its own words on them.
constexpr std::array<std::string_view, 3> menu_items = {"START", "CREDITS", "EXIT"};
constexpr std::string_view loading = "LOADING";
constexpr std::string_view status_line = "* QUORBINEX";
constexpr std::string_view score_label = "SCORE:";
constexpr std::string_view paused = "PAUSED";
constexpr std::string_view game_over = "GAME OVER";

// An argument that is missing or of another type reads as 0, so an unexpected call does not throw.
int int_arg(const platform::TraceCall& call, std::size_t at) {
    if (call.args.size() <= at) return 0;
    const int* value = std::get_if<int>(&call.args[at]);
    return value ? *value : 0;
}

// The view points at text the call refers to, so whatever must outlive record() is copied into a
// string.
std::string_view text_arg(const platform::TraceCall& call, std::size_t at) {
    if (call.args.size() <= at) return {};
    const std::string_view* value = std::get_if<std::string_view>(&call.args[at]);
    return value ? *value : std::string_view{};
}

// For "  120 " the first non-blank is at 2 and the last at 4, so three characters remain: "120".
// Text of blanks alone gives an empty view.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

ScreenWords::ScreenWords(std::function<void(std::string_view, bool)> say, platform::Tracer* next)
    : say_(std::move(say)), next_(next) {}

void ScreenWords::record(const platform::TraceCall& call) {
    if (call.op == "outtextxy") {
        drawn_text(int_arg(call, 1), text_arg(call, 2));
    } else if (call.op == "rectangle") {
        framed(int_arg(call, 1));
    } else if (call.op == "printf" && call.text) {
        printed(*call.text);
    } else if (call.op == "srand") {
        // Only the credits seed the generator: their curtain is drawn at random.
        in_credits_ = true;
        say("Credits.", true);
    } else if (call.op == "cleardevice") {
        in_credits_ = false;
    }
    if (next_) next_->record(call);
}

void ScreenWords::drawn_text(int y, std::string_view text) {
    if (std::find(menu_items.begin(), menu_items.end(), text) != menu_items.end()) {
        if (text == menu_items.front()) menu_.clear();
        menu_.push_back({y, std::string(text)});
    } else if (text == paused) {
        say("Paused: any key plays on.", true);
    } else if (text == game_over) {
        say("Game over, score " + score_ + ". Any key goes to the menu.", true);
    } else if (in_credits_) {
        // Each line alone: a screen reader says the whole of what it is given again.
        say(text, true);
    }
}

// The menu frames its chosen item at the item's own height.
void ScreenWords::framed(int top) {
    // Until all three items are drawn, a rectangle is taken for something other than the menu's
    // frame.
    if (menu_.size() != menu_items.size()) return;
    const auto chosen =
        std::find_if(menu_.begin(), menu_.end(), [&](const Label& label) { return label.y == top; });
    if (chosen == menu_.end()) return;
    say("Menu: " + chosen->text + ". Up and Down choose, Enter takes it.");
    // Later rectangles are ignored until the items are drawn again.
    menu_.clear();
}

void ScreenWords::printed(std::string_view text) {
    if (text == loading) {
        say("Loading.");
    } else if (text.starts_with(status_line)) {
        say("Playing: Up and Down move the box, p pauses, Esc goes to the menu.");
    } else if (const auto at = text.find(score_label); at != std::string_view::npos) {
        score_ = trimmed(text.substr(at + score_label.size()));
    }
}

// The same words again cost no copy: play prints its status line at every frame.
void ScreenWords::say(std::string_view words, bool any_key) {
    if (words == said_) return;
    said_ = words;
    say_(said_, any_key);
}

}  // namespace web
