// The game's web page in the system's Chromium, served from localhost: the menu's picture, EXIT
// leaving the ended line, the box moving in play, and a console without errors.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import {
  colourCounts, colours, coloursAt, hex, launchChromium, missingPrerequisite, openPage, press,
  selectionFrame, serveSite, waitForColours,
} from './browser.mjs';

const missing = missingPrerequisite();
if (missing) {
  console.log(`skipped: ${missing}`);
  process.exit(77);  // CTest's SKIP_RETURN_CODE
}

// The loading screen takes 5.3 s; a slow machine gets plenty more.
const menuTimeoutMs = 30000;
const frameTimeoutMs = 10000;

// The first menu: START selected, its frame in cyan, as is the border the loading screen left.
const firstMenu = selectionFrame(0, colours.cyan);

const border = [
  [1, 1], [638, 1], [1, 478], [638, 478], [319, 1], [319, 478], [1, 239], [638, 239],
].map(([x, y]) => [x, y, colours.cyan]);

// The box at top `by`: its outline, 599 to 609 across and `by` to `by` + 60 down.
function boxOutline(by, colour) {
  return [
    [599, by], [609, by], [604, by], [599, by + 60], [609, by + 60], [604, by + 60],
    [599, by + 30], [609, by + 30],
  ].map(([x, y]) => [x, y, colour]);
}

describe('the web page', () => {
  let site;
  let browser;

  before(async () => {
    site = await serveSite();
    browser = await launchChromium();
  });

  after(async () => {
    await browser?.close();
    await site?.close();
  });

  it('shows the menu as the game draws it; EXIT leaves the ended line, whose link starts again', async () => {
    const { page, errors } = await openPage(browser);
    await page.goto(site.url);
    await waitForColours(page, firstMenu, menuTimeoutMs);

    const seen = await coloursAt(page, border.map(([x, y]) => [x, y]));
    seen.forEach((colour, k) => assert.equal(hex(colour), hex(colours.cyan), `border at ${border[k]}`));

    const frameEdges = [[319, 249], [319, 274], [269, 261], [369, 261]];
    (await coloursAt(page, frameEdges)).forEach((colour, k) =>
      assert.equal(hex(colour), hex(colours.cyan), `START's frame at ${frameEdges[k]}`));

    const background = [[0, 0], [639, 479], [100, 400], [600, 100], [319, 440], [269, 289], [369, 354]];
    (await coloursAt(page, background)).forEach((colour, k) =>
      assert.equal(hex(colour), hex(colours.darkGrey), `background at ${background[k]}`));

    // The title: many pixels drawn, every one of them cyan.
    const title = await colourCounts(page, [30, 20, 630, 199]);
    const drawn = Object.entries(title).filter(([colour]) => Number(colour) !== colours.darkGrey);
    assert.deepEqual(drawn.map(([colour]) => hex(Number(colour))), [hex(colours.cyan)]);
    assert.ok(title[colours.cyan] > 1000, `only ${title[colours.cyan]} pixels of the title`);

    const endedLine = page.locator('#ended');
    assert.equal(await endedLine.isVisible(), false);
    await press(page, 'ArrowDown', 2);
    await press(page, 'Enter');
    await endedLine.waitFor({ state: 'visible', timeout: frameTimeoutMs });
    assert.match(await endedLine.innerText(), /The game has ended \(exit status 1\)\./);
    assert.equal(await page.locator('#ended a').getAttribute('href'), '');

    // The last picture stays: EXIT selected, START not.
    await waitForColours(page, [...selectionFrame(2, colours.cyan), ...selectionFrame(0, colours.darkGrey)],
                         frameTimeoutMs);

    // The link starts the game again: the loading screen's bar frame comes, the line goes.
    await page.locator('#ended a').click();
    await waitForColours(page, [[109, 289, colours.cyan], [520, 289, colours.cyan], ...selectionFrame(2, colours.darkGrey)],
                         frameTimeoutMs);
    assert.equal(await endedLine.isVisible(), false);
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('starts a game with START and moves the box up with the Up arrow', async () => {
    const { page, errors } = await openPage(browser);
    await page.goto(site.url);
    await waitForColours(page, firstMenu, menuTimeoutMs);

    await press(page, 'Enter');
    // Play's blue border along the screen's edges, and the box at its start-up top, 409.
    await waitForColours(page, [[0, 0, colours.blue], [639, 479, colours.blue], ...boxOutline(409, colours.lightGrey)],
                         frameTimeoutMs);

    // Each Up moves the box 12 pixels: five of them take its top to 349. The page keeps them
    // from scrolling it.
    await page.evaluate(() => {
      window.keysLeftToTheBrowser = [];
      window.addEventListener('keydown', (event) => {
        if (!event.defaultPrevented) window.keysLeftToTheBrowser.push(event.key);
      });
    });
    await press(page, 'ArrowUp', 5);
    await waitForColours(page, [...boxOutline(349, colours.lightGrey), [599, 469, colours.darkGrey],
                                [604, 469, colours.darkGrey], [609, 439, colours.darkGrey]],
                         frameTimeoutMs);
    assert.deepEqual(await page.evaluate(() => window.keysLeftToTheBrowser), []);
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('plays the speaker through Web Audio once a key has let the browser start it', async () => {
    const { page, errors } = await openPage(browser);
    // Keeps a copy of every buffer the page's audio callback fills with sound.
    await page.addInitScript(() => {
      window.soundHeard = [];
      const callback = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, 'onaudioprocess');
      Object.defineProperty(ScriptProcessorNode.prototype, 'onaudioprocess', {
        configurable: true,
        get() { return callback.get.call(this); },
        set(handler) {
          callback.set.call(this, (event) => {
            handler(event);
            const samples = event.outputBuffer.getChannelData(0);
            if (samples.some((sample) => sample !== 0)) {
              window.soundHeard.push({ rate: event.outputBuffer.sampleRate, samples: Array.from(samples) });
            }
          });
        },
      });
    });
    await page.goto(site.url);
    await waitForColours(page, firstMenu, menuTimeoutMs);
    assert.equal(await page.locator('#notice').isVisible(), true, 'the page says that sound needs a key');

    // START: the first frame of play beeps at 100 Hz, the ball starting inside the corner.
    await press(page, 'Enter');
    await page.locator('#notice').waitFor({ state: 'hidden', timeout: frameTimeoutMs });
    await page.waitForFunction(() => window.soundHeard.length > 0, null, { timeout: frameTimeoutMs });
    const heard = await page.evaluate(() => window.soundHeard);

    // A square wave: one level up and down, and half-periods of rate / 200 samples.
    const { rate } = heard[0];
    const halfPeriods = [];
    let level = 0;
    for (const { samples } of heard) {
      let run = 0;
      for (let k = 1; k < samples.length; k += 1) {
        level = Math.max(level, Math.abs(samples[k]));
        if (samples[k] !== 0 && samples[k - 1] !== 0 && Math.sign(samples[k]) !== Math.sign(samples[k - 1])) {
          if (run > 0) halfPeriods.push(k - run);
          run = k;
        }
      }
    }
    assert.ok(halfPeriods.length > 0, 'the tone changes sign inside a buffer');
    for (const samples of halfPeriods) assert.ok(Math.abs(samples - rate / 200) <= 2, `half-period ${samples} at ${rate} Hz`);
    assert.ok(level > 0.05 && level < 0.5, `level ${level}`);
    assert.deepEqual(errors, []);
    await page.close();
  });
});
