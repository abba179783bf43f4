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

  // It starts a new game in this page, whatever was watched or refused: the page without its
  // ?replay, as the link says to a browser that opens it elsewhere, and which it opens in this
  // tab while a run is still under way.
  const address = (() => {
    const url = new URL(location.href);
    url.searchParams.delete('replay');
    return url.pathname + url.search;
  })();
  control.href = address;

  function withdraw() {
    delete page.dataset.ended;
    line.hidden = true;
  }

  return {
    address,
    offer() {
      page.dataset.ended = '';
      line.hidden = false;
      if (!document.activeElement?.closest('a, button, input')) control.focus({ preventScroll: true });
    },
    // `play()` starts the new game in this page when `playable()`; otherwise the link opens the
    // page anew.
    playsHere({ playable, play }) {
      control.addEventListener('click', (event) => {
        if (!playable() || event.ctrlKey || event.metaKey || event.shiftKey) return;
        event.preventDefault();
        history.replaceState(null, '', address);
        withdraw();
        play();
      });
    },
  };
})();
