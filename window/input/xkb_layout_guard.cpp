// A work-around for SDL 2.26 (2.26.5 in Debian 12) on Wayland, with libxkbcommon 1.5.
//
// SDL looks up the keys of a virtual keyboard (one whose layout has no name: wtype's, an
// on-screen keyboard's, a remote desktop's) in the layout the compositor last named, and before
// the first name comes it asks for XKB_LAYOUT_INVALID. The compositor names the layout only after
// the keyboard has entered the window, so a key still held when the window first gains such a
// keyboard is looked up that way. libxkbcommon wraps that index, for a keymap of one layout, to
// one past the end of the key's layouts and reads beyond them: SDL gets garbage, or the game ends
// with SIGSEGV inside SDL, a bare SDL program as well.
//
// Defined in the program, this function comes before libxkbcommon's in the lookup of every
// library the program loads, SDL included. It asks for the first layout, the one a keyboard
// starts in, where the layout is still unknown, and hands every call on to libxkbcommon.
#include <dlfcn.h>
#include <xkbcommon/xkbcommon.h>

extern "C" int xkb_keymap_key_get_syms_by_level(xkb_keymap* keymap, xkb_keycode_t key,
                                                xkb_layout_index_t layout, xkb_level_index_t level,
                                                const xkb_keysym_t** syms_out) {
    using Lookup =
        int (*)(xkb_keymap*, xkb_keycode_t, xkb_layout_index_t, xkb_level_index_t, const xkb_keysym_t**);
    // Only SDL's Wayland keyboard, which libxkbcommon is loaded with, calls this.
    static const auto library_lookup =
        reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "xkb_keymap_key_get_syms_by_level"));
    return library_lookup(keymap, key, layout == XKB_LAYOUT_INVALID ? 0 : layout, level, syms_out);
}
