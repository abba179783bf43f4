// Where the page puts its picture (web/layout.js), without a browser: the room, the device's
// pixel ratio and the least size against the size chosen and how the browser scales the
// canvas: by a whole factor when it fills most of the room, otherwise to the room, to the
// nearest pixel when magnified, smoothed when shrunk.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { runInNewContext } from 'node:vm';

const page = {};
page.globalThis = page;
runInNewContext(readFileSync(fileURLToPath(new URL('../../web/layout.js', import.meta.url)), 'utf8'), page);
const { leastScale, pictureFor } = page.QuorbinexLayout;

test('the picture for each room, device scale and least scale', () => {
  const cases = [
    // room width, height, device pixel ratio, least scale: CSS scale, rendering
    [1280, 964, 1, 0, 2, 'whole'],           // a desktop window: twice the game's pixels
    [1900, 1000, 1, 0, 2, 'whole'],          // 2 fills 96 % of the 2.08 that fits
    [1696, 1080, 1, 0, 2.25, 'nearest'],     // 1920 x 1080 less the words: 2 would fill 89 %
    [1700, 1200, 1, 0, 2.5, 'nearest'],      // 2 would fill 80 % of 2.5
    [500, 340, 1, 0, 0.7083, 'smoothed'],    // smaller than the game: smoothed down
    [390, 550, 3, 0, 0.6094, 'nearest'],     // a phone upright: 1.83 device pixels a game pixel
    [600, 390, 3, 0, 0.8125, 'nearest'],     // the phone turned: 2.44
    [640, 480, 3, 0, 1, 'whole'],            // three device pixels a game pixel
    [960, 720, 1.5, 0, 1.5, 'nearest'],      // 2 device pixels would fill 89 %
    [1000, 700, 2, 0, 1.4583, 'nearest'],
    [0, 0, 1, 0, 0, 'smoothed'],             // no room at all
    // The words leave less than the least: the least, the words scroll.
    [320, 40, 4, 0.2083, 0.2083, 'smoothed'],  // 400 % of 1280 x 800: 100 of 200 CSS px high
    [427, 100, 3, 0.2778, 0.2778, 'smoothed'],  // 300 %: 0.83 device pixels a game pixel
    [1344, 1008, 1, 0, 2, 'whole'],          // 2 fills 95 % of 2.1 ...
    [1344, 1008, 1, 2.05, 2.1, 'nearest'],   // ... but is less than the least
  ];
  for (const [width, height, ratio, least, scale, rendering] of cases) {
    const picture = pictureFor({ width, height }, ratio, least);
    const label = `${width} x ${height} at ${ratio}, at least ${least}`;
    assert.ok(Math.abs(picture.scale - scale) < 1e-4, `${label}: scale ${picture.scale}`);
    assert.equal(picture.rendering, rendering, `${label}: rendering`);
  }
});

test('the least picture: half the window\'s smaller side high', () => {
  const cases = [
    // window width, height: least CSS scale
    [320, 200, 0.2083],    // 1280 x 800 at 400 %: 100 px high
    [426.67, 266.67, 0.2778],  // at 300 %
    [390, 844, 0.40625],   // a phone upright: 195 px high, 260 of its 390 wide
    [1920, 1080, 1.125],
  ];
  for (const [width, height, scale] of cases) {
    const least = leastScale({ width, height });
    assert.ok(Math.abs(least - scale) < 1e-4, `${width} x ${height}: ${least}`);
  }
});
