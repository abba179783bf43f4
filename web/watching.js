// The controls of a replay being watched, as a video player has them: a timeline to drag with
// the mouse, a finger or the keyboard, and buttons to pause, to change the speed and to play
// from here. The buttons and the timeline's keys type the keys the game's screen takes while
// watching, so that each does what its key does (platform/hosting/run/watching.h); the timeline
// asks for its moment directly.
'use strict';

globalThis.QuorbinexWatching = (() => {
  // The keys the timeline passes on as the screen's: seeks, its two ends, pause, a frame on and
  // the speed; not Enter and Esc, which a player on a slider does not mean to take over or stop.
  const timelineKeys = new Set(['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home', 'End', ' ', '.', '[', ']',
    'Backspace']);

  // `typeKey(name)` types a key; `seek(ms)` asks for a moment; `announce(words)` tells a screen
  // reader; `refit()` lays the page out again when the controls come or go.
  function controls({ typeKey, seek, announce, refit }) {
    const box = document.getElementById('watch');
    const timeline = document.getElementById('timeline');
    const where = document.getElementById('watch-where');
    const pause = document.getElementById('watch-pause');
    const speed = document.getElementById('watch-speed');
    let dragging = false;
    let last = null;

    for (const button of box.querySelectorAll('button[data-watch-key]')) {
      button.addEventListener('click', () => typeKey(button.dataset.watchKey));
    }
    timeline.addEventListener('input', () => seek(Number(timeline.value)));
    timeline.addEventListener('pointerdown', () => { dragging = true; });
    for (const name of ['pointerup', 'pointercancel']) window.addEventListener(name, () => { dragging = false; });
    timeline.addEventListener('keydown', (event) => {
      if (!timelineKeys.has(event.key) || event.ctrlKey || event.altKey || event.metaKey) return;
      event.preventDefault();
      typeKey(event.key);
    });

    // `state`: the moment and the length in ms, paused, the speed's and the moment's words,
    // the whole in words, and whether a moment asked for is still on its way (the timeline
    // then stays where the player put it).
    function show(state) {
      // The touch controls type the game's keys, which a watcher has no use for: the timeline's
      // buttons take their room.
      document.getElementById('page').dataset.watching = '';
      timeline.max = String(state.length);
      if (!dragging && !state.seeking) {
        timeline.value = String(state.at);
        timeline.setAttribute('aria-valuetext', state.atTold);
      }
      where.textContent = state.told;
      pause.textContent = state.paused ? 'Play' : 'Pause';
      speed.textContent = state.speed;
      if (last && (last.paused !== state.paused || last.speed !== state.speed)) announce(state.told);
      last = state;
      if (box.hidden) {
        box.hidden = false;
        refit();
      }
    }

    function hide() {
      last = null;
      delete document.getElementById('page').dataset.watching;
      if (box.hidden) return;
      box.hidden = true;
      refit();
    }

    return { show, hide };
  }

  return { controls };
})();
