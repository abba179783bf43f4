// Where the picture goes: as large as the window allows, 4:3, centred, with the words and the
// controls below it (a tall window) or beside it (a wide one), whichever leaves the larger
// picture. The canvas holds the game's 640 by 480 pixels alone and the browser scales it, on the
// GPU where there is one: by a whole factor of the device's pixels where that fills most of the
// room, which keeps every game pixel the same size; otherwise to the room, to the nearest pixel
// when magnified, smoothed when shrunk. Drawing it larger in the page cost a slow processor a
// frame in three.
//
// However little room the words leave (a page zoomed to 400 %), the picture keeps at least half
// of the window's smaller side; the words wrap beside or below it, and scroll. The words' room is
// what they take now or once the game has ended, whichever is more, and it stays theirs, so that
// the end's line moves nothing.
'use strict';

globalThis.QuorbinexLayout = (() => {
  const width = 640;
  const height = 480;
  // A whole factor is taken when it fills at least this share of the largest picture that fits.
  const wholeFactorShare = 0.9;
  // The picture's height is at least this share of the window's smaller side.
  const leastShare = 0.5;

  // The largest picture in `room` ({ width, height }, CSS pixels) on a display of
  // `devicePixelRatio`, and no smaller than `least` (a CSS scale): its CSS scale, and how the
  // browser scales it ('whole' a whole number of device pixels a game pixel, 'nearest' or
  // 'smoothed' otherwise).
  function pictureFor(room, devicePixelRatio, least = 0) {
    const fits = Math.max(least, 0, Math.min(room.width / width, room.height / height));
    const wholeDevicePixels = Math.floor(fits * devicePixelRatio);
    const whole = wholeDevicePixels / devicePixelRatio;
    if (wholeDevicePixels >= 1 && whole >= Math.max(least, wholeFactorShare * fits)) {
      return { scale: whole, rendering: 'whole' };
    }
    return { scale: fits, rendering: fits * devicePixelRatio >= 1 ? 'nearest' : 'smoothed' };
  }

  // The words' room in each arrangement, for the window it was measured in.
  let keptNeeds = {};

  // The least CSS scale of the picture in a window of `viewport`.
  function leastScale(viewport) {
    return (leastShare * Math.min(viewport.width, viewport.height)) / height;
  }

  // Lays out `page` (the element holding the canvas's box and `side`, the words) in the window;
  // `asAtTheEnd()` shows the words as they stand once the game has ended and returns what puts
  // them back. Returns the picture chosen.
  function fit(page, canvas, side, asAtTheEnd) {
    // The safe area: the window less the page's padding for it.
    const padding = getComputedStyle(page);
    const viewport = {
      width: document.documentElement.clientWidth - parseFloat(padding.paddingLeft) - parseFloat(padding.paddingRight),
      height: window.innerHeight - parseFloat(padding.paddingTop) - parseFloat(padding.paddingBottom),
    };
    const ratio = window.devicePixelRatio || 1;
    // Half of the window's own smaller side, its padding for the safe area and the focus ring
    // included.
    const least = leastScale({ width: document.documentElement.clientWidth, height: window.innerHeight });
    // The words' own size, however much room the picture takes.
    const sideNeeds = () => {
      side.style.width = '';
      side.style.minHeight = '';
      side.style.maxHeight = '';
      const now = { width: side.offsetWidth, height: side.scrollHeight };
      const putBack = asAtTheEnd();
      const ended = side.scrollHeight;
      putBack();
      return { width: now.width, height: Math.max(now.height, ended) };
    };
    // In the same window the words keep the most room they were given: what leaves the page
    // during a game or at its end moves nothing.
    const windowKey = `${viewport.width}x${viewport.height}@${ratio}`;
    if (keptNeeds.windowKey !== windowKey) keptNeeds = { windowKey };
    const arrangements = ['below', 'beside'].map((arrangement) => {
      page.dataset.arrangement = arrangement;
      const measured = sideNeeds();
      const kept = keptNeeds[arrangement] ?? measured;
      const needs = { width: Math.max(kept.width, measured.width), height: Math.max(kept.height, measured.height) };
      keptNeeds[arrangement] = needs;
      const below = arrangement === 'below';
      const room = below
        ? { width: viewport.width, height: viewport.height - needs.height }
        : { width: viewport.width - needs.width, height: viewport.height };
      const chosen = pictureFor(room, ratio, least);
      // The words' room, and how much of them is left to scroll to.
      const left = below
        ? { width: viewport.width, height: Math.floor(viewport.height - height * chosen.scale) }
        : { width: Math.min(needs.width, Math.floor(viewport.width - width * chosen.scale)), height: viewport.height };
      let hidden = Math.max(0, needs.height - left.height);
      if (!below && left.width < needs.width) {
        side.style.width = `${left.width}px`;
        hidden = Math.max(0, side.scrollHeight - left.height);
      }
      return { arrangement, picture: chosen, needs, left, hidden };
    });
    // The larger picture; of two the same, the one that leaves fewer words to scroll to; below
    // wins a tie, the words reading best under the picture.
    const [below, beside] = arrangements;
    const besideWins = beside.picture.scale > below.picture.scale + 1e-9 ||
      (Math.abs(beside.picture.scale - below.picture.scale) <= 1e-9 && beside.hidden < below.hidden);
    const best = besideWins ? beside : below;
    page.dataset.arrangement = best.arrangement;
    side.style.width = best.arrangement === 'beside' && best.left.width < best.needs.width ? `${best.left.width}px` : '';
    side.style.maxHeight = `${best.left.height}px`;
    side.style.minHeight = best.arrangement === 'below' ? `${Math.min(best.needs.height, best.left.height)}px` : '';
    const { picture: chosen } = best;
    canvas.style.width = `${width * chosen.scale}px`;
    canvas.style.height = `${height * chosen.scale}px`;
    canvas.dataset.rendering = chosen.rendering;
    return chosen;
  }

  return { pictureFor, leastScale, fit };
})();
