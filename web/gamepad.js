// Pads (the Gamepad API, standard mapping): the D-pad and the left stick give Up and Down with
// the repeat of a held key, the south face button Enter, the east one Esc, Start p and
// Back/Select d. The page reads the pads once a display frame, and only while one is connected.
'use strict';

(() => {
  if (!navigator.getGamepads) return;

  const buttons = [[12, 'ArrowUp'], [13, 'ArrowDown'], [0, 'Enter'], [1, 'Escape'], [9, 'p'], [8, 'd']];
  // The stick counts as pushed past half way.
  const stickThreshold = 0.5;
  const pressed = new Map();  // holder -> the key it holds
  let polling = false;

  const holderPrefix = (pad) => `pad ${pad.index} `;

  function stickKey(pad) {
    const vertical = pad.axes[1] ?? 0;
    if (vertical <= -stickThreshold) return 'ArrowUp';
    if (vertical >= stickThreshold) return 'ArrowDown';
    return null;
  }

  function update(holder, key) {
    if (pressed.get(holder) === key) return;
    if (key === null) {
      pressed.delete(holder);
      QuorbinexHeldKeys.release(holder);
      return;
    }
    pressed.set(holder, key);
    QuorbinexPage.startAudio();
    QuorbinexHeldKeys.press(holder, key);
  }

  function forget(index) {
    const prefix = `pad ${index} `;
    for (const holder of [...pressed.keys()]) if (holder.startsWith(prefix)) pressed.delete(holder);
    QuorbinexHeldKeys.releaseWhere((holder) => holder.startsWith(prefix));
  }

  function poll() {
    const pads = [...navigator.getGamepads()].filter((pad) => pad && pad.connected);
    if (pads.length === 0) {
      polling = false;
      return;
    }
    for (const pad of pads) {
      const prefix = holderPrefix(pad);
      for (const [index, key] of buttons) update(`${prefix}button ${index}`, pad.buttons[index]?.pressed ? key : null);
      update(`${prefix}stick`, stickKey(pad));
    }
    requestAnimationFrame(poll);
  }

  function startPolling() {
    if (polling) return;
    polling = true;
    requestAnimationFrame(poll);
  }

  window.addEventListener('gamepadconnected', startPolling);
  window.addEventListener('gamepaddisconnected', (event) => {
    if (event.gamepad) forget(event.gamepad.index);
  });
  if ([...navigator.getGamepads()].some((pad) => pad && pad.connected)) startPolling();
})();
