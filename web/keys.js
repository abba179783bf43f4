// The codes a PC's keyboard gave for a browser's key events, as the window host delivers them:
// a character code, or for an extended key 256 plus its scan code, so that the two codes it
// becomes (0, then the scan code) travel together.
'use strict';

globalThis.QuorbinexKeys = (() => {
  const characterKeys = new Map([['Enter', 13], ['Escape', 27], ['Backspace', 8], ['Tab', 9]]);
  const extendedKeys = new Map([
    ['ArrowUp', 72], ['ArrowDown', 80], ['ArrowLeft', 75], ['ArrowRight', 77],
    ['Home', 71], ['End', 79], ['PageUp', 73], ['PageDown', 81], ['Insert', 82], ['Delete', 83],
    ['F1', 59], ['F2', 60], ['F3', 61], ['F4', 62], ['F5', 63], ['F6', 64], ['F7', 65],
    ['F8', 66], ['F9', 67], ['F10', 68], ['F11', 133], ['F12', 134],
  ]);
  const extended = 256;
  // Reload, full screen and the developer tools keep their meaning for the browser too.
  const browserKeys = new Set(['F5', 'F11', 'F12']);

  return {
    extended,

    // The code for a keydown event, or undefined for a key the game never had. Keys held with
    // Ctrl, Alt or Meta stay the browser's shortcuts; characters outside printable ASCII are
    // dropped.
    codeFor(event) {
      if (event.ctrlKey || event.altKey || event.metaKey || event.isComposing) return undefined;
      if (extendedKeys.has(event.key)) return extended + extendedKeys.get(event.key);
      if (characterKeys.has(event.key)) return characterKeys.get(event.key);
      if (event.key.length === 1) {
        const code = event.key.charCodeAt(0);
        if (code >= 32 && code < 127) return code;
      }
      return undefined;
    },

    // Whether the browser should still act on a key that the game also gets.
    leftToTheBrowser(event) {
      return browserKeys.has(event.key);
    },
  };
})();
