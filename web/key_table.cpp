// Writes the page's key table, key_table.js, to standard output at build time: the browser's
// names of the keys the game reads, each with the code the window host gives for it, the
// extended keys' scan codes taken from the table every host shares; and the longest replay
// every host watches; how a key held on the touch controls or a pad repeats; and the game's keys
// that a player may give keys of their own (the page's key settings). Tab is not among the keys: on a page it
// moves the focus.
#include <cstdint>
#include <cstdio>

#include "platform/hosting/replay/game_keys.h"
#include "platform/hosting/replay/key_script_file.h"
#include "platform/hosting/run/held_key_repeat.h"
#include "platform/scan_codes.h"
#include "web/page_key.h"

namespace {

namespace scan = platform::scan;

struct NamedKey {
    const char* name;  // KeyboardEvent.key
    int code;
};

constexpr int extended = web::extended_offset;

constexpr NamedKey keys[] = {
    {"Enter", 13},
    {"Escape", 27},
    {"Backspace", 8},
    {"ArrowUp", extended + scan::up},
    {"ArrowDown", extended + scan::down},
    {"ArrowLeft", extended + scan::left},
    {"ArrowRight", extended + scan::right},
    {"Home", extended + scan::home},
    {"End", extended + scan::end},
    {"PageUp", extended + scan::page_up},
    {"PageDown", extended + scan::page_down},
    {"Insert", extended + scan::insert},
    {"Delete", extended + scan::del},
    {"F1", extended + scan::f1},
    {"F2", extended + scan::f2},
    {"F3", extended + scan::f3},
    {"F4", extended + scan::f4},
    {"F5", extended + scan::f5},
    {"F6", extended + scan::f6},
    {"F7", extended + scan::f7},
    {"F8", extended + scan::f8},
    {"F9", extended + scan::f9},
    {"F10", extended + scan::f10},
    {"F11", extended + scan::f11},
    {"F12", extended + scan::f12},
};

// The words go between quotes as they are.
constexpr bool plain_words() {
    for (const platform::GameKeyUse& use : platform::game_key_uses)
        for (const std::string_view words : {use.name, use.defaults, use.does})
            for (const char c : words)
                if (c == '"' || c == '\\' || (c == '\'' && words != use.does)) return false;
    return true;
}
static_assert(plain_words());

}  // namespace

int main() {
    std::printf(
        "// Made by the build from web/key_table.cpp; the codes of the keys the game reads.\n"
        "'use strict';\n\n"
        "globalThis.QuorbinexKeyTable = {\n  longestReplayBytes: %zu,\n  extended: %d,\n"
        "  heldKeyRepeat: { firstMs: %g, everyMs: %g },\n"
        "  codes: new Map([\n",
        platform::longest_key_script_bytes, extended,
        static_cast<double>(platform::held_key_first_repeat_us) / 1000,
        static_cast<double>(platform::held_key_repeat_us) / 1000);
    for (const NamedKey& key : keys) std::printf("    ['%s', %d],\n", key.name, key.code);
    std::printf("  ]),\n  uses: [\n");
    for (const platform::GameKeyUse& use : platform::game_key_uses)
        std::printf("    { name: '%.*s', defaults: '%.*s', does: \"%.*s\", code: %d },\n",
                    static_cast<int>(use.name.size()), use.name.data(), static_cast<int>(use.defaults.size()),
                    use.defaults.data(), static_cast<int>(use.does.size()), use.does.data(),
                    web::page_code(use.key));
    std::printf("  ],\n};\n");
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
