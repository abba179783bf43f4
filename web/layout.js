// Where the picture goes: as large as the window allows, 4:3, centred, with the words and the
// controls below it (a tall window) or beside it (a wide one), whichever leaves the larger
// picture. Whole factors of the device's pixels keep every game pixel the same size; where the
// nearest whole factor would waste much of the room, the picture takes the room and is drawn
// sharp-bilinear: magnified by a whole factor with no smoothing, then smoothed down to its size.
'use strict';

globalThis.QuorbinexLayout = (() => {
  const width = 640;
  const height = 480;
  // A whole factor is taken when it fills at least this share of the largest picture that fits.
  const wholeFactorShare = 0.9;

  // The largest picture in `room` ({ width, height }, CSS pixels) on a display of
  // `devicePixelRatio`: its CSS scale, and the whole factor its canvas is drawn at (1, with
  // `whole` true, when the CSS scale is itself a whole number of device pixels).
  function pictureFor(room, devicePixelRatio) {
    const fits = Math.max(0, Math.min(room.width / width, room.height / height));
    const wholeDevicePixels = Math.floor(fits * devicePixelRatio);
    if (wholeDevicePixels >= 1 && wholeDevicePixels / devicePixelRatio >= wholeFactorShare * fits) {
      return { scale: wholeDevicePixels / devicePixelRatio, drawnAt: 1, whole: true };
    }
    return { scale: fits, drawnAt: Math.max(1, Math.ceil(fits * devicePixelRatio)), whole: false };
  }

  // Lays out `page` (the element holding the canvas and `side`) in the window; returns the
  // picture chosen.
  function fit(page, canvas, side) {
    // The safe area: the window less the page's padding for it.
    const padding = getComputedStyle(page);
    const viewport = {
      width: document.documentElement.clientWidth - parseFloat(padding.paddingLeft) - parseFloat(padding.paddingRight),
      height: window.innerHeight - parseFloat(padding.paddingTop) - parseFloat(padding.paddingBottom),
    };
    const ratio = window.devicePixelRatio || 1;
    const arrangements = ['below', 'beside'].map((arrangement) => {
      page.dataset.arrangement = arrangement;
      const room = arrangement === 'below'
        ? { width: viewport.width, height: viewport.height - side.offsetHeight }
        : { width: viewport.width - side.offsetWidth, height: viewport.height };
      return { arrangement, picture: pictureFor(room, ratio) };
    });
    // Below wins a tie: the words read best under the picture.
    const best = arrangements[1].picture.scale > arrangements[0].picture.scale ? arrangements[1] : arrangements[0];
    page.dataset.arrangement = best.arrangement;
    const { picture } = best;
    canvas.style.width = `${width * picture.scale}px`;
    canvas.style.height = `${height * picture.scale}px`;
    canvas.dataset.rendering = picture.whole ? 'whole' : 'smoothed';
    return picture;
  }

  return { pictureFor, fit };
})();
