// Keys held on the touch controls and the pads: each holder (a finger, a pad's button or stick)
// types its key once, and Up and Down go on as a held key of the keyboard repeats, the first
// repeat after half a second, then about thirty a second, until the holder lets go. Nothing
// stays held while the page is hidden or out of focus.
'use strict';

globalThis.QuorbinexHeldKeys = (() => {
  const { firstMs: firstRepeatMs, everyMs: repeatMs } = QuorbinexKeyTable.heldKeyRepeat;
  const repeating = new Set(['ArrowUp', 'ArrowDown']);
  const held = new Map();  // holder -> { key, timer }

  function release(holder) {
    const entry = held.get(holder);
    if (!entry) return;
    clearTimeout(entry.timer);
    held.delete(holder);
  }

  function press(holder, key) {
    release(holder);
    QuorbinexPage.typeKey(key);
    const entry = { key, timer: null };
    if (repeating.has(key)) {
      const again = () => {
        QuorbinexPage.typeKey(key);
        entry.timer = setTimeout(again, repeatMs);
      };
      entry.timer = setTimeout(again, firstRepeatMs);
    }
    held.set(holder, entry);
  }

  // Lets go of every holder whose name `matches`.
  function releaseWhere(matches) {
    for (const holder of [...held.keys()]) if (matches(holder)) release(holder);
  }

  const releaseAll = () => releaseWhere(() => true);
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) releaseAll();
  });
  window.addEventListener('blur', releaseAll);

  return { press, release, releaseWhere };
})();
