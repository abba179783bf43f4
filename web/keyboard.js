// The keyboard's keys reach the game wherever the page was clicked or tapped (the picture, the
// black around it, the words), except on a control that has the focus, moved there by Tab,
// which takes Enter and Space as any page's controls do.
'use strict';

(() => {
  const canvas = document.getElementById('screen');
  const controls = 'a, button, input, select, textarea';

  document.addEventListener('keydown', (event) => {
    if (event.target.closest?.(controls)) return;
    QuorbinexPage.startAudio();
    const code = QuorbinexKeySettings.codeFor(event) ?? QuorbinexKeys.codeFor(event);
    if (code === undefined) return;
    // Arrows, space and the rest would scroll the page.
    if (!QuorbinexKeys.leftToTheBrowser(event)) event.preventDefault();
    QuorbinexPage.typeCode(code);
  });

  // The game has the focus from the start, and again after a click with the mouse or a finger,
  // so that Tab goes on from it; pressed from the keyboard (a click of no pointer) a control
  // keeps the focus. The key settings' buttons wait for a key of their own, and the timeline
  // takes the arrows as the screen does. A control that took the focus before this script ran
  // keeps it: on a slow network a refused replay has offered its new game by then.
  if (!document.activeElement?.closest(controls)) canvas.focus({ preventScroll: true });
  document.addEventListener('click', (event) => {
    if (event.detail > 0 && !event.target.closest('#key-settings, input')) canvas.focus({ preventScroll: true });
  });
})();
