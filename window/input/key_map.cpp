/*
 * Gives the game's key codes by two separate ways. Keys that type nothing are found by scancode in
 * two tables, the second of which counts only while Num Lock is off. Typed text is decoded from
 * UTF-8 and turned into code page 437 one character at a time. The remaining functions tell which
 * keys the window takes for itself; nothing here keeps state.
 */
#include "window/input/key_map.h"

#include <algorithm>
#include <array>

#include "platform/scan_codes.h"
#include "window/input/code_page_437.h"

namespace window {

namespace {

namespace scan = platform::scan;

struct ScancodeEntry {
    SDL_Scancode scancode;
    platform::Key key;
};

using platform::extended_key;
using platform::plain_key;

// Searched whatever the modifiers are, so Shift+Up gives the same code as Up. A printable key must
// not be added here, or it would give a code beside the text it types.
constexpr std::array keys = {
    ScancodeEntry{SDL_SCANCODE_RETURN, plain_key(13)},
    ScancodeEntry{SDL_SCANCODE_KP_ENTER, plain_key(13)},
    ScancodeEntry{SDL_SCANCODE_ESCAPE, plain_key(27)},
    ScancodeEntry{SDL_SCANCODE_BACKSPACE, plain_key(8)},
    ScancodeEntry{SDL_SCANCODE_TAB, plain_key(9)},
    ScancodeEntry{SDL_SCANCODE_UP, extended_key(scan::up)},
    ScancodeEntry{SDL_SCANCODE_DOWN, extended_key(scan::down)},
    ScancodeEntry{SDL_SCANCODE_LEFT, extended_key(scan::left)},
    ScancodeEntry{SDL_SCANCODE_RIGHT, extended_key(scan::right)},
    ScancodeEntry{SDL_SCANCODE_HOME, extended_key(scan::home)},
    ScancodeEntry{SDL_SCANCODE_END, extended_key(scan::end)},
    ScancodeEntry{SDL_SCANCODE_PAGEUP, extended_key(scan::page_up)},
    ScancodeEntry{SDL_SCANCODE_PAGEDOWN, extended_key(scan::page_down)},
    ScancodeEntry{SDL_SCANCODE_INSERT, extended_key(scan::insert)},
    ScancodeEntry{SDL_SCANCODE_DELETE, extended_key(scan::del)},
    ScancodeEntry{SDL_SCANCODE_F1, extended_key(scan::f1)},
    ScancodeEntry{SDL_SCANCODE_F2, extended_key(scan::f2)},
    ScancodeEntry{SDL_SCANCODE_F3, extended_key(scan::f3)},
    ScancodeEntry{SDL_SCANCODE_F4, extended_key(scan::f4)},
    ScancodeEntry{SDL_SCANCODE_F5, extended_key(scan::f5)},
    ScancodeEntry{SDL_SCANCODE_F6, extended_key(scan::f6)},
    ScancodeEntry{SDL_SCANCODE_F7, extended_key(scan::f7)},
    ScancodeEntry{SDL_SCANCODE_F8, extended_key(scan::f8)},
    ScancodeEntry{SDL_SCANCODE_F9, extended_key(scan::f9)},
    ScancodeEntry{SDL_SCANCODE_F10, extended_key(scan::f10)},
    ScancodeEntry{SDL_SCANCODE_F11, extended_key(scan::f11)},
    ScancodeEntry{SDL_SCANCODE_F12, extended_key(scan::f12)},
};

// With Num Lock on these keys type digits and a point, which arrive as text instead.
constexpr std::array keypad_navigation = {
    ScancodeEntry{SDL_SCANCODE_KP_8, extended_key(scan::up)},
    ScancodeEntry{SDL_SCANCODE_KP_2, extended_key(scan::down)},
    ScancodeEntry{SDL_SCANCODE_KP_4, extended_key(scan::left)},
    ScancodeEntry{SDL_SCANCODE_KP_6, extended_key(scan::right)},
    ScancodeEntry{SDL_SCANCODE_KP_7, extended_key(scan::home)},
    ScancodeEntry{SDL_SCANCODE_KP_1, extended_key(scan::end)},
    ScancodeEntry{SDL_SCANCODE_KP_9, extended_key(scan::page_up)},
    ScancodeEntry{SDL_SCANCODE_KP_3, extended_key(scan::page_down)},
    ScancodeEntry{SDL_SCANCODE_KP_0, extended_key(scan::insert)},
    ScancodeEntry{SDL_SCANCODE_KP_PERIOD, extended_key(scan::del)},
};

// A template because the two tables differ in length; the first entry that matches wins.
template <std::size_t N>
std::optional<platform::Key> find(const std::array<ScancodeEntry, N>& table, SDL_Scancode scancode) {
    const auto* entry = std::find_if(table.begin(), table.end(),
                                     [&](const ScancodeEntry& e) { return e.scancode == scancode; });
    if (entry == table.end()) return std::nullopt;
    return entry->key;
}

bool is_enter(SDL_Scancode scancode) {
    return scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
}

}  // namespace

// F11, F12 and Enter with Alt held get a key here like the others, so a caller that keeps them for
// the window has to ask the two functions below first.
std::optional<platform::Key> key_for_scancode(SDL_Scancode scancode, std::uint16_t modifiers) {
    if (auto key = find(keys, scancode)) return key;
    // Keypad 8 is Up with Num Lock off; with it on, nothing is returned and the digit comes as
    // text.
    if ((modifiers & KMOD_NUM) == 0) return find(keypad_navigation, scancode);
    return std::nullopt;
}

// F11 counts with any modifiers, Enter on either part of the keyboard only with an Alt key, left
// or right.
bool is_fullscreen_toggle(SDL_Scancode scancode, std::uint16_t modifiers) {
    return scancode == SDL_SCANCODE_F11 || (is_enter(scancode) && (modifiers & KMOD_ALT) != 0);
}

bool is_screenshot_key(SDL_Scancode scancode) {
    return scancode == SDL_SCANCODE_PRINTSCREEN || scancode == SDL_SCANCODE_F12;
}

std::vector<std::uint8_t> codes_for_text(std::string_view utf8) {
    // A character code page 437 lacks simply vanishes, and so does a byte that is no UTF-8.
    std::vector<std::uint8_t> codes;
    // The step is taken in the body, as a character is one to four bytes long.
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        // The lead byte tells the length; 0 marks 0x80 to 0xBF, which can only continue a
        // character.
        const std::size_t length = lead < 0x80    ? 1
                                   : lead >= 0xF0 ? 4
                                   : lead >= 0xE0 ? 3
                                   : lead >= 0xC0 ? 2
                                                  : 0;
        // A sequence cut off by the end of the text is not read past it. Skipping a single byte
        // lets the loop pick up at the next lead byte.
        if (length == 0 || at + length > utf8.size()) {
            ++at;
            continue;
        }
        // The shift clears the length bits of the lead byte. For é, C3 A9: the length is 2, the
        // mask 0x7F >> 2 = 0x1F, and C3 leaves 3; the loop then makes (3 << 6) | 0x29 = 0xE9.
        char32_t character = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i)
            character = (character << 6) | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
        at += length;
        // The result has at most one code per character, so it may be shorter than the text, or
        // empty.
        if (const auto code = window::code_page_437_code(character)) codes.push_back(*code);
    }
    return codes;
}

}  // namespace window
