// Where the page puts its picture (web/layout.js), without a browser: the room and the device's
// pixel ratio against the size chosen, a whole factor when it fills most of the room, otherwise
// the whole room drawn at the next whole factor up and smoothed down.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { runInNewContext } from 'node:vm';

const page = {};
page.globalThis = page;
runInNewContext(readFileSync(fileURLToPath(new URL('../../web/layout.js', import.meta.url)), 'utf8'), page);
const { pictureFor } = page.QuorbinexLayout;

test('the picture for each room and device scale', () => {
  const cases = [
    // room width, height, device pixel ratio: CSS scale, drawn at, whole
    [1280, 964, 1, 2, 1, true],           // a desktop window: twice the game's pixels
    [1900, 1000, 1, 2, 1, true],          // 2 fills 96 % of the 2.08 that fits
    [1700, 1200, 1, 2.5, 3, false],       // 2 would fill 80 % of 2.5
    [500, 340, 1, 0.7083, 1, false],      // smaller than the game: smoothed down
    [390, 550, 3, 0.6094, 2, false],      // a phone upright: 1.83 device pixels a game pixel
    [600, 390, 3, 0.8125, 3, false],      // the phone turned: 2.44
    [640, 480, 3, 1, 1, true],            // three device pixels a game pixel
    [960, 720, 1.5, 1.5, 3, false],       // 2 device pixels would fill 89 %
    [1000, 700, 2, 1.4583, 3, false],
    [0, 0, 1, 0, 1, false],               // no room at all
  ];
  for (const [width, height, ratio, scale, drawnAt, whole] of cases) {
    const picture = pictureFor({ width, height }, ratio);
    const label = `${width} x ${height} at ${ratio}`;
    assert.ok(Math.abs(picture.scale - scale) < 1e-4, `${label}: scale ${picture.scale}`);
    assert.equal(picture.drawnAt, drawnAt, `${label}: drawn at`);
    assert.equal(picture.whole, whole, `${label}: whole`);
  }
});
