// A work-around for SDL 2.26 (2.26.5 in Debian 12) on Wayland, with libxkbcommon 1.5.
//
// The compositor tells SDL of a keyboard's modifiers whenever they change and whenever another
// keyboard starts typing into the window (a virtual one: wtype, an on-screen keyboard, a remote
// desktop), and nothing in the protocol keeps that from coming while SDL holds no keymap it could
// read: before the first one, or after a keymap it could not compile. SDL 2.26 hands the
// modifiers on to libxkbcommon all the same, with the keyboard state it would have made from that
// keymap, which is null, and the game ends with SIGSEGV inside xkb_state_update_mask; on the
// first such call it then walks the keys of the keymap it lacks, which ends the same way. Later
// versions of SDL leave both alone until a keymap has come.
//
// Defined in the program (as the layout guard in xkb_layout_guard.cpp is), these come before
// libxkbcommon's for SDL too: without a state or keymap they do nothing, as later SDL does, and
// every other call goes on to libxkbcommon.
#include <dlfcn.h>
#include <xkbcommon/xkbcommon.h>

namespace {

template <typename Function>
Function* library_function(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" xkb_state_component xkb_state_update_mask(xkb_state* state, xkb_mod_mask_t depressed_mods,
                                                     xkb_mod_mask_t latched_mods, xkb_mod_mask_t locked_mods,
                                                     xkb_layout_index_t depressed_layout,
                                                     xkb_layout_index_t latched_layout,
                                                     xkb_layout_index_t locked_layout) {
    using Update = xkb_state_component(xkb_state*, xkb_mod_mask_t, xkb_mod_mask_t, xkb_mod_mask_t,
                                       xkb_layout_index_t, xkb_layout_index_t, xkb_layout_index_t);
    static Update* const library_update = library_function<Update>("xkb_state_update_mask");
    if (!state) return static_cast<xkb_state_component>(0);
    return library_update(state, depressed_mods, latched_mods, locked_mods, depressed_layout, latched_layout,
                          locked_layout);
}

extern "C" void xkb_keymap_key_for_each(xkb_keymap* keymap, xkb_keymap_key_iter_t iter, void* data) {
    using ForEach = void(xkb_keymap*, xkb_keymap_key_iter_t, void*);
    static ForEach* const library_for_each = library_function<ForEach>("xkb_keymap_key_for_each");
    if (keymap) library_for_each(keymap, iter, data);
}
