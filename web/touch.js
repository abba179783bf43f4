// The on-screen controls: real buttons that type what the keyboard's Up, Down, Enter, Esc, p
// and d type, one holder for each finger, so one finger can hold Up while another taps Pause.
// They show on touch screens; elsewhere the "Touch controls" switch shows them. Where the game
// waits for any key, a tap on the picture is the Enter button's key.
'use strict';

(() => {
  const controls = document.getElementById('controls');
  const toggle = document.getElementById('show-controls');
  const help = document.getElementById('help-text');
  const keyboardHelp = help.textContent;
  const buttonsHelp = 'Play with the buttons (or the keys: arrows, Enter, Esc, p, d).';

  function show(shown) {
    controls.hidden = !shown;
    toggle.setAttribute('aria-pressed', String(shown));
    help.textContent = shown ? buttonsHelp : keyboardHelp;
    QuorbinexPage.refit();
  }

  const touchScreen = navigator.maxTouchPoints > 0 || matchMedia('(any-pointer: coarse)').matches;
  show(touchScreen);
  toggle.addEventListener('click', () => show(controls.hidden));

  const holder = (event) => `pointer ${event.pointerId}`;
  let pressedByPointer = false;

  controls.addEventListener('pointerdown', (event) => {
    const button = event.target.closest('button[data-key]');
    if (!button) return;
    // No focus, no text selection, no scrolling, no zoom: the button is pressed, and that is all.
    event.preventDefault();
    button.setPointerCapture(event.pointerId);
    button.classList.add('held');
    pressedByPointer = true;
    QuorbinexPage.startAudio();
    QuorbinexHeldKeys.press(holder(event), button.dataset.key);
  });

  const letGo = (event) => {
    const button = event.target.closest('button[data-key]');
    if (button) button.classList.remove('held');
    QuorbinexHeldKeys.release(holder(event));
  };
  controls.addEventListener('pointerup', letGo);
  // A cancelled press is followed by no click, which would otherwise be taken for its own.
  controls.addEventListener('pointercancel', (event) => {
    pressedByPointer = false;
    letGo(event);
  });
  controls.addEventListener('lostpointercapture', letGo);
  controls.addEventListener('contextmenu', (event) => event.preventDefault());

  // A press that came from no pointer (a screen reader, a switch): the key once.
  controls.addEventListener('click', (event) => {
    const button = event.target.closest('button[data-key]');
    if (!button) return;
    if (pressedByPointer) {
      pressedByPointer = false;
      return;
    }
    QuorbinexPage.startAudio();
    QuorbinexPage.typeKey(button.dataset.key);
  });

  document.getElementById('screen').addEventListener('click', () => {
    if (QuorbinexPage.waitsForAnyKey()) QuorbinexPage.typeKey('Enter');
  });
})();
