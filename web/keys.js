// The codes a PC's keyboard gave for a browser's key events, as the window host delivers them:
// a character code, or for an extended key 256 plus its scan code, so that the two codes it
// becomes (0, then the scan code) travel together. The named keys' codes come from the build's
// key table (key_table.js), which leaves out Tab: on a page it moves the focus.
'use strict';

globalThis.QuorbinexKeys = (() => {
  const { extended, codes } = globalThis.QuorbinexKeyTable;
  // Reload, full screen and the developer tools keep their meaning for the browser too.
  const browserKeys = new Set(['F5', 'F11', 'F12']);

  // The code of a key by its KeyboardEvent.key name, or undefined for a key the game never had;
  // characters outside printable ASCII are dropped.
  function codeOf(key) {
    if (codes.has(key)) return codes.get(key);
    if (key.length === 1) {
      const code = key.charCodeAt(0);
      if (code >= 32 && code < 127) return code;
    }
    return undefined;
  }

  return {
    extended,
    codeOf,

    // The code for a keydown event. Keys held with Ctrl, Alt or Meta stay the browser's
    // shortcuts.
    codeFor(event) {
      if (event.ctrlKey || event.altKey || event.metaKey || event.isComposing) return undefined;
      return codeOf(event.key);
    },

    // Whether the browser should still act on a key that the game also gets.
    leftToTheBrowser(event) {
      return browserKeys.has(event.key);
    },
  };
})();
