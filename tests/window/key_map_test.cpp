#include "window/key_map.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace window {
namespace {

struct ScancodeCase {
    const char* name;
    SDL_Scancode scancode;
    std::uint16_t modifiers;
    std::optional<GameKey> expected;
};

constexpr GameKey plain(std::uint8_t code) { return {false, code}; }
constexpr GameKey extended(std::uint8_t code) { return {true, code}; }

const ScancodeCase scancode_cases[] = {
    {"enter", SDL_SCANCODE_RETURN, KMOD_NONE, plain(13)},
    {"keypad enter", SDL_SCANCODE_KP_ENTER, KMOD_NUM, plain(13)},
    {"esc", SDL_SCANCODE_ESCAPE, KMOD_NONE, plain(27)},
    {"backspace", SDL_SCANCODE_BACKSPACE, KMOD_NONE, plain(8)},
    {"tab", SDL_SCANCODE_TAB, KMOD_NONE, plain(9)},
    {"up", SDL_SCANCODE_UP, KMOD_NONE, extended(72)},
    {"down", SDL_SCANCODE_DOWN, KMOD_NONE, extended(80)},
    {"left", SDL_SCANCODE_LEFT, KMOD_NONE, extended(75)},
    {"right", SDL_SCANCODE_RIGHT, KMOD_NONE, extended(77)},
    {"up with shift", SDL_SCANCODE_UP, KMOD_LSHIFT, extended(72)},
    {"up with num lock", SDL_SCANCODE_UP, KMOD_NUM, extended(72)},
    {"home", SDL_SCANCODE_HOME, KMOD_NONE, extended(71)},
    {"end", SDL_SCANCODE_END, KMOD_NONE, extended(79)},
    {"page up", SDL_SCANCODE_PAGEUP, KMOD_NONE, extended(73)},
    {"page down", SDL_SCANCODE_PAGEDOWN, KMOD_NONE, extended(81)},
    {"insert", SDL_SCANCODE_INSERT, KMOD_NONE, extended(82)},
    {"delete", SDL_SCANCODE_DELETE, KMOD_NONE, extended(83)},
    {"f1", SDL_SCANCODE_F1, KMOD_NONE, extended(59)},
    {"f5", SDL_SCANCODE_F5, KMOD_NONE, extended(63)},
    {"f10", SDL_SCANCODE_F10, KMOD_NONE, extended(68)},
    {"f11", SDL_SCANCODE_F11, KMOD_NONE, extended(133)},
    {"f12", SDL_SCANCODE_F12, KMOD_NONE, extended(134)},
    {"keypad 8 as up", SDL_SCANCODE_KP_8, KMOD_NONE, extended(72)},
    {"keypad 2 as down", SDL_SCANCODE_KP_2, KMOD_NONE, extended(80)},
    {"keypad 4 as left", SDL_SCANCODE_KP_4, KMOD_NONE, extended(75)},
    {"keypad 6 as right", SDL_SCANCODE_KP_6, KMOD_NONE, extended(77)},
    {"keypad 7 as home", SDL_SCANCODE_KP_7, KMOD_NONE, extended(71)},
    {"keypad 1 as end", SDL_SCANCODE_KP_1, KMOD_NONE, extended(79)},
    {"keypad 9 as page up", SDL_SCANCODE_KP_9, KMOD_NONE, extended(73)},
    {"keypad 3 as page down", SDL_SCANCODE_KP_3, KMOD_NONE, extended(81)},
    {"keypad 0 as insert", SDL_SCANCODE_KP_0, KMOD_NONE, extended(82)},
    {"keypad point as delete", SDL_SCANCODE_KP_PERIOD, KMOD_NONE, extended(83)},
    // With Num Lock on the keypad types digits, which come as text.
    {"keypad 8 with num lock", SDL_SCANCODE_KP_8, KMOD_NUM, std::nullopt},
    {"keypad point with num lock", SDL_SCANCODE_KP_PERIOD, KMOD_NUM, std::nullopt},
    {"keypad 5", SDL_SCANCODE_KP_5, KMOD_NONE, std::nullopt},
    // Printable keys come as text, never by their position.
    {"letter a", SDL_SCANCODE_A, KMOD_NONE, std::nullopt},
    {"space", SDL_SCANCODE_SPACE, KMOD_NONE, std::nullopt},
    {"left shift alone", SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, std::nullopt},
    {"caps lock", SDL_SCANCODE_CAPSLOCK, KMOD_NONE, std::nullopt},
    {"print screen", SDL_SCANCODE_PRINTSCREEN, KMOD_NONE, std::nullopt},
    {"f13", SDL_SCANCODE_F13, KMOD_NONE, std::nullopt},
    {"menu key", SDL_SCANCODE_APPLICATION, KMOD_NONE, std::nullopt},
};

TEST(KeyForScancode, GivesThePcCodesOfEveryKeyThatTypesNoCharacter) {
    for (const auto& c : scancode_cases) {
        SCOPED_TRACE(c.name);
        const auto key = key_for_scancode(c.scancode, c.modifiers);
        ASSERT_EQ(key.has_value(), c.expected.has_value());
        if (!key) continue;
        EXPECT_EQ(key->extended, c.expected->extended);
        EXPECT_EQ(key->code, c.expected->code);
    }
}

struct ToggleCase {
    const char* name;
    SDL_Scancode scancode;
    std::uint16_t modifiers;
    bool toggles;
};

const ToggleCase toggle_cases[] = {
    {"f11", SDL_SCANCODE_F11, KMOD_NONE, true},
    {"f11 with shift", SDL_SCANCODE_F11, KMOD_LSHIFT, true},
    {"left alt enter", SDL_SCANCODE_RETURN, KMOD_LALT, true},
    {"right alt enter", SDL_SCANCODE_RETURN, KMOD_RALT, true},
    {"alt keypad enter", SDL_SCANCODE_KP_ENTER, KMOD_LALT | KMOD_NUM, true},
    {"enter", SDL_SCANCODE_RETURN, KMOD_NONE, false},
    {"ctrl enter", SDL_SCANCODE_RETURN, KMOD_LCTRL, false},
    {"alt tab", SDL_SCANCODE_TAB, KMOD_LALT, false},
    {"f12", SDL_SCANCODE_F12, KMOD_NONE, false},
};

TEST(FullscreenToggle, IsAltEnterOrF11Only) {
    for (const auto& c : toggle_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_fullscreen_toggle(c.scancode, c.modifiers), c.toggles);
    }
}

struct TextCase {
    const char* name;
    std::string utf8;
    std::vector<std::uint8_t> expected;
};

const TextCase text_cases[] = {
    {"lower-case d", "d", {100}},
    {"lower-case p", "p", {112}},
    {"capital H, as the up arrow's scan code", "H", {72}},
    {"capital P, as the down arrow's scan code", "P", {80}},
    {"space", " ", {32}},
    {"digit from the keypad", "8", {56}},
    {"tilde", "~", {126}},
    {"two characters of one event", "ab", {97, 98}},
    {"e acute", "\xC3\xA9", {130}},
    {"u umlaut", "\xC3\xBC", {129}},
    {"pound sign", "\xC2\xA3", {156}},
    {"a character code page 437 lacks", "\xE2\x82\xAC", {}},
    {"a lacking character between two it has",
     "a\xE2\x82\xAC"
     "b",
     {97, 98}},
    {"nothing", "", {}},
};

TEST(CodesForText, GivesEachCharacterItsCodePage437Code) {
    for (const auto& c : text_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codes_for_text(c.utf8), c.expected);
    }
}

}  // namespace
}  // namespace window
