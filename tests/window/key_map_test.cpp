/*
 * Checks how SDL scancodes, modifiers and typed text turn into the codes the game reads.
 * key_for_scancode must give nothing for a key that types a character, since those codes come from
 * codes_for_text, which works on UTF-8. Two yes-or-no functions pick out the fullscreen and
 * screenshot keys. The tests call all of these directly on tables of cases, with no window or
 * event.
 */
#include "window/input/key_map.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace window {
namespace {

constexpr auto plain = platform::plain_key;
constexpr auto extended = platform::extended_key;

// Makes a key readable in a failed comparison and lets an absent key be compared with a present
// one. An extended key is shown as two codes, the way the key queue hands it out: extended(72)
// gives "0 then 72", plain(13) gives "13".
std::string shown(const std::optional<platform::Key>& key) {
    if (!key) return "nothing";
    return (key->extended ? "0 then " : "") + std::to_string(key->code);
}

struct KeyCase {
    const char* name;
    SDL_Scancode scancode;
    platform::Key expected;
};

// The keys the game reads besides text, and a few it never asks for that a player may press.
const KeyCase keys_that_matter[] = {
    {"enter", SDL_SCANCODE_RETURN, plain(13)},     {"keypad enter", SDL_SCANCODE_KP_ENTER, plain(13)},
    {"esc", SDL_SCANCODE_ESCAPE, plain(27)},       {"up", SDL_SCANCODE_UP, extended(72)},
    {"down", SDL_SCANCODE_DOWN, extended(80)},     {"backspace", SDL_SCANCODE_BACKSPACE, plain(8)},
    {"delete", SDL_SCANCODE_DELETE, extended(83)}, {"f11", SDL_SCANCODE_F11, extended(133)},
    {"f12", SDL_SCANCODE_F12, extended(134)},
};

TEST(KeyForScancode, GivesThePcCodesOfTheKeysThatMatter) {
    for (const auto& c : keys_that_matter) {
        SCOPED_TRACE(c.name);
        // The expected Key becomes a filled optional on its way into shown, so a lookup that finds
        // nothing fails here.
        EXPECT_EQ(shown(key_for_scancode(c.scancode, KMOD_NONE)), shown(c.expected));
    }
}

// Scancodes and codes both run without a gap, from 59 for F1 to 59 + 9 = 68 for F10. F11 and F12
// do not carry the run on: they are 133 and 134, in the table above.
TEST(KeyForScancode, GivesF1ToF10TheirRunOfCodesFrom59) {
    for (int n = 0; n < 10; ++n) {
        const auto scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + n);
        EXPECT_EQ(shown(key_for_scancode(scancode, KMOD_NONE)),
                  shown(extended(static_cast<std::uint8_t>(59 + n))))
            << "F" << n + 1;
    }
}

// Every key that gives a code, in one list: what the modifiers must not change.
const SDL_Scancode keys_with_codes[] = {
    SDL_SCANCODE_RETURN,   SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_BACKSPACE,
    SDL_SCANCODE_TAB,      SDL_SCANCODE_UP,       SDL_SCANCODE_DOWN,   SDL_SCANCODE_LEFT,
    SDL_SCANCODE_RIGHT,    SDL_SCANCODE_HOME,     SDL_SCANCODE_END,    SDL_SCANCODE_PAGEUP,
    SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_INSERT,   SDL_SCANCODE_DELETE, SDL_SCANCODE_F1,
    SDL_SCANCODE_F10,      SDL_SCANCODE_F12,
};

TEST(KeyForScancode, ShiftCapsLockNumLockAndCtrlChangeNoCode) {
    for (const SDL_Scancode scancode : keys_with_codes) {
        SCOPED_TRACE(SDL_GetScancodeName(scancode));
        const std::string alone = shown(key_for_scancode(scancode, KMOD_NONE));
        // Without this, a key that gave nothing at all would pass the comparisons below.
        EXPECT_NE(alone, "nothing");
        for (const std::uint16_t modifiers : {KMOD_LSHIFT, KMOD_CAPS, KMOD_NUM, KMOD_LCTRL})
            EXPECT_EQ(shown(key_for_scancode(scancode, modifiers)), alone) << "modifiers " << modifiers;
    }
}

struct KeypadPair {
    SDL_Scancode keypad;
    SDL_Scancode navigation;
};

// With Num Lock on the keypad types digits and a point, which come as text.
TEST(KeyForScancode, TheKeypadIsTheNavigationBlockOnlyWithNumLockOff) {
    const KeypadPair pairs[] = {
        {SDL_SCANCODE_KP_8, SDL_SCANCODE_UP},     {SDL_SCANCODE_KP_2, SDL_SCANCODE_DOWN},
        {SDL_SCANCODE_KP_4, SDL_SCANCODE_LEFT},   {SDL_SCANCODE_KP_6, SDL_SCANCODE_RIGHT},
        {SDL_SCANCODE_KP_7, SDL_SCANCODE_HOME},   {SDL_SCANCODE_KP_1, SDL_SCANCODE_END},
        {SDL_SCANCODE_KP_9, SDL_SCANCODE_PAGEUP}, {SDL_SCANCODE_KP_3, SDL_SCANCODE_PAGEDOWN},
        {SDL_SCANCODE_KP_0, SDL_SCANCODE_INSERT}, {SDL_SCANCODE_KP_PERIOD, SDL_SCANCODE_DELETE},
    };
    for (const auto& [keypad, navigation] : pairs) {
        SCOPED_TRACE(SDL_GetScancodeName(keypad));
        EXPECT_EQ(shown(key_for_scancode(keypad, KMOD_NONE)), shown(key_for_scancode(navigation, KMOD_NONE)));
        EXPECT_EQ(shown(key_for_scancode(keypad, KMOD_NUM)), "nothing");
    }
    // The middle key has no partner in the navigation block, so it gives nothing even with Num
    // Lock off.
    EXPECT_EQ(shown(key_for_scancode(SDL_SCANCODE_KP_5, KMOD_NONE)), "nothing");
}

// Letters, digits, space and punctuation come as text, in the player's layout, never by position;
// keys the game never had give nothing.
TEST(KeyForScancode, NoKeyThatTypesACharacterIsLookedUpByItsPosition) {
    // SDL numbers the letters first, then 1 to 9, then 0, so this range takes in all 36.
    for (int scancode = SDL_SCANCODE_A; scancode <= SDL_SCANCODE_0; ++scancode)
        EXPECT_EQ(shown(key_for_scancode(static_cast<SDL_Scancode>(scancode), KMOD_NONE)), "nothing")
            << scancode;
    // Starts at space because the four scancodes just before it, Enter, Esc, Backspace and Tab, do
    // give codes.
    for (int scancode = SDL_SCANCODE_SPACE; scancode <= SDL_SCANCODE_SLASH; ++scancode)
        EXPECT_EQ(shown(key_for_scancode(static_cast<SDL_Scancode>(scancode), KMOD_NONE)), "nothing")
            << scancode;
    for (const SDL_Scancode scancode : {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_PRINTSCREEN,
                                        SDL_SCANCODE_F13, SDL_SCANCODE_APPLICATION})
        EXPECT_EQ(shown(key_for_scancode(scancode, KMOD_NONE)), "nothing") << SDL_GetScancodeName(scancode);
}

struct ToggleCase {
    const char* name;
    SDL_Scancode scancode;
    std::uint16_t modifiers;
    bool toggles;
};

// Enter toggles with either Alt, and still does with Num Lock on as well, so Alt has to be tested
// as a bit among the modifiers and not by equality. Enter alone, Enter with Ctrl and Alt with
// another key are the near misses.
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

// F12 is a screenshot key and also has a code, 134, in the table above, so the one answer does not
// rule out the other.
TEST(ScreenshotKey, IsPrintScreenOrF12Only) {
    for (const SDL_Scancode scancode : {SDL_SCANCODE_PRINTSCREEN, SDL_SCANCODE_F12})
        EXPECT_TRUE(is_screenshot_key(scancode)) << SDL_GetScancodeName(scancode);
    for (const SDL_Scancode scancode : {SDL_SCANCODE_F11, SDL_SCANCODE_F2, SDL_SCANCODE_SCROLLLOCK,
                                        SDL_SCANCODE_PAUSE, SDL_SCANCODE_SYSREQ, SDL_SCANCODE_P})
        EXPECT_FALSE(is_screenshot_key(scancode)) << SDL_GetScancodeName(scancode);
}

struct TextCase {
    const char* name;
    std::string utf8;
    std::vector<std::uint8_t> expected;
};

// The inputs are UTF-8 bytes: C3 A9 is U+00E9, which code page 437 has at 130, and E2 82 AC is
// U+20AC, which it lacks. A lacking character is dropped and its neighbours are kept. The literal
// is split before "b" because the hex escape would otherwise take that letter as one more digit.
const TextCase text_cases[] = {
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

// The range stops just short of the control codes at either end, 31 and 127.
TEST(CodesForText, EveryPrintableAsciiCharacterIsItsOwnCode) {
    for (int code = 32; code <= 126; ++code) {
        const std::vector<std::uint8_t> expected{static_cast<std::uint8_t>(code)};
        EXPECT_EQ(codes_for_text(std::string(1, static_cast<char>(code))), expected) << code;
    }
}

TEST(CodesForText, GivesOtherCharactersTheirCodePage437Codes) {
    for (const auto& c : text_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codes_for_text(c.utf8), c.expected);
    }
}

}  // namespace
}  // namespace window
