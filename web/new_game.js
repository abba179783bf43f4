// The way on when the game has ended or a replay could not be watched: one large control that
// plays a new game, given the focus when no control had it; and the touch controls gone, which
// would type into nothing.
'use strict';

globalThis.QuorbinexNewGame = (() => {
  const page = document.getElementById('page');
  const line = document.getElementById('new-game');
  const control = document.getElementById('play-again');
  // Enter held down through EXIT would press the control at its first repeat, and the tap that
  // chose EXIT would end on it where the touch controls were: a press began elsewhere is none.
  let pressedHere = false;
  control.addEventListener('keydown', (event) => {
    if (event.repeat) event.preventDefault();
  });
  control.addEventListener('pointerdown', () => { pressedHere = true; });
  control.addEventListener('click', (event) => {
    if (event.detail > 0 && !pressedHere) {
      event.preventDefault();
      event.stopImmediatePropagation();
    }
    pressedHere = false;
  });

  return {
    offer() {
      page.dataset.ended = '';
      line.hidden = false;
      if (!document.activeElement?.closest('a, button, input')) control.focus({ preventScroll: true });
    },
    withdraw() {
      delete page.dataset.ended;
      line.hidden = true;
    },
  };
})();
