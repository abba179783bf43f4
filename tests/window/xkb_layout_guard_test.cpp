// The keymap lookup SDL's Wayland keyboard makes, through the program's guard: keymaps written the
// way wtype writes its own (keycodes from 9, layouts without names).
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>
#include <string>

namespace {

constexpr xkb_keycode_t first_key = 9;

std::string virtual_keymap(const std::string& symbols) {
    return "xkb_keymap {\n"
           "xkb_keycodes \"(unnamed)\" { minimum = 8; maximum = 10; <K1> = 9; };\n"
           "xkb_types \"(unnamed)\" { include \"complete\" };\n"
           "xkb_compatibility \"(unnamed)\" { include \"complete\" };\n"
           "xkb_symbols \"(unnamed)\" { key <K1> { " +
           symbols +
           " }; };\n"
           "};\n";
}

struct LookupCase {
    const char* name;
    const char* symbols;
    xkb_layout_index_t layout;
    xkb_keysym_t expected;
};

const LookupCase lookup_cases[] = {
    // Before the compositor names a layout SDL 2.26 asks for XKB_LAYOUT_INVALID: the first one.
    {"one layout, not named yet", "symbols[1] = [ Down ]", XKB_LAYOUT_INVALID, XKB_KEY_Down},
    {"two layouts, not named yet", "symbols[1] = [ Down ], symbols[2] = [ Up ]", XKB_LAYOUT_INVALID,
     XKB_KEY_Down},
    // A layout the compositor named is looked up as libxkbcommon looks it up.
    {"one layout, the first", "symbols[1] = [ Down ]", 0, XKB_KEY_Down},
    {"two layouts, the second", "symbols[1] = [ Down ], symbols[2] = [ Up ]", 1, XKB_KEY_Up},
    {"two layouts, past them wraps", "symbols[1] = [ Down ], symbols[2] = [ Up ]", 3, XKB_KEY_Up},
};

TEST(XkbLayoutGuard, LooksEveryKeyUpInALayoutItHas) {
    const std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(XKB_CONTEXT_NO_FLAGS), &xkb_context_unref);
    ASSERT_NE(context, nullptr);
    for (const LookupCase& c : lookup_cases) {
        SCOPED_TRACE(c.name);
        const std::string text = virtual_keymap(c.symbols);
        const std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
            xkb_keymap_new_from_string(context.get(), text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                       XKB_KEYMAP_COMPILE_NO_FLAGS),
            &xkb_keymap_unref);
        ASSERT_NE(keymap, nullptr);
        const xkb_keysym_t* syms = nullptr;
        ASSERT_EQ(xkb_keymap_key_get_syms_by_level(keymap.get(), first_key, c.layout, 0, &syms), 1);
        EXPECT_EQ(syms[0], c.expected);
    }
}

}  // namespace
