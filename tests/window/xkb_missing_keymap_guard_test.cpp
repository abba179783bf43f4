// The calls SDL 2.26's Wayland keyboard makes when a keyboard's modifiers come, through the
// program's guard: with no keymap yet (a null state and keymap), and with one.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>

namespace {

// With null in place of both the state and the keymap, the two calls must return normally and do
// nothing; the test after this one makes the same calls on real objects.
TEST(XkbMissingKeymapGuard, ModifiersWithoutAKeymapChangeNothingAndWalkNoKeys) {
    // The depressed mask 1 and the locked mask 2 are set on purpose: the 0 must come from the null
    // state, not from having nothing to apply.
    EXPECT_EQ(xkb_state_update_mask(nullptr, 1, 0, 2, 0, 0, 0), 0);
    int keys = 0;
    // A lambda without captures converts to the C callback type, so the count travels through the
    // void pointer. It must stay 0.
    xkb_keymap_key_for_each(
        nullptr, [](xkb_keymap*, xkb_keycode_t, void* seen) { ++*static_cast<int*>(seen); }, &keys);
    EXPECT_EQ(keys, 0);
}

TEST(XkbMissingKeymapGuard, ModifiersWithAKeymapGoToLibxkbcommon) {
    const std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(XKB_CONTEXT_NO_FLAGS), &xkb_context_unref);
    ASSERT_NE(context, nullptr);
    // Both keys get a symbol, and keycode 8, though inside the declared range, names no key.
    const char* text =
        "xkb_keymap {\n"
        "xkb_keycodes \"(unnamed)\" { minimum = 8; maximum = 10; <K1> = 9; <K2> = 10; };\n"
        "xkb_types \"(unnamed)\" { include \"complete\" };\n"
        "xkb_compatibility \"(unnamed)\" { include \"complete\" };\n"
        "xkb_symbols \"(unnamed)\" { key <K1> { [ Down ] }; key <K2> { [ Shift_L ] }; };\n"
        "};\n";
    const std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_keymap_new_from_string(context.get(), text, XKB_KEYMAP_FORMAT_TEXT_V1,
                                   XKB_KEYMAP_COMPILE_NO_FLAGS),
        &xkb_keymap_unref);
    ASSERT_NE(keymap, nullptr);
    const std::unique_ptr<xkb_state, decltype(&xkb_state_unref)> state(xkb_state_new(keymap.get()),
                                                                       &xkb_state_unref);
    ASSERT_NE(state, nullptr);
    // This is an index, not a mask, hence the shift below: index 0 would give mask 1.
    const xkb_mod_index_t shift = xkb_keymap_mod_get_index(keymap.get(), XKB_MOD_NAME_SHIFT);
    ASSERT_NE(shift, XKB_MOD_INVALID);
    // The result is a mask of the state components that changed. A new state has nothing
    // depressed, so pressing Shift must set the depressed bit.
    EXPECT_NE(xkb_state_update_mask(state.get(), 1u << shift, 0, 0, 0, 0, 0) & XKB_STATE_MODS_DEPRESSED, 0);
    // Compared with 1 exactly, since libxkbcommon returns -1 for an index the keymap lacks, which
    // would also count as true.
    EXPECT_EQ(xkb_state_mod_index_is_active(state.get(), shift, XKB_STATE_MODS_DEPRESSED), 1);
    int keys = 0;
    xkb_keymap_key_for_each(
        keymap.get(), [](xkb_keymap*, xkb_keycode_t, void* seen) { ++*static_cast<int*>(seen); }, &keys);
    // One call each for K1 and K2.
    EXPECT_EQ(keys, 2);
}

}  // namespace
