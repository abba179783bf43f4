// The game's web page in the system's Chromium, served from localhost: the menu's picture, EXIT
// leaving the ended line and its control for a new game, keys after a click anywhere, the focus
// ring, the box moving in play (drawn by the page's worker, or on its main thread where a browser
// cannot hand the canvas over; a worker that does not load said), the speaker, the page on a phone and in a small window, the touch
// controls and taps on the picture, a pad, offline play, and a console without errors.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { appendFileSync, cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';

import {
  colourCounts, colours, coloursAt, hex, launchChromium, loadingMs, openAtMenu, openPage, phone, phoneTurned,
  pictureArea, press, replayAddress, selectionFrame, serveSite, siteDir, skipUnlessReady, smallWindow,
  waitForColours,
} from './browser.mjs';

skipUnlessReady();

// The loading screen takes 5.3 s; a slow machine gets plenty more. The cases not about it start
// at the menu (openAtMenu).
const menuTimeoutMs = 30000;
const frameTimeoutMs = 10000;

// The first menu: START selected, its frame in cyan, as is the border the loading screen left.
const firstMenu = selectionFrame(0, colours.cyan);
// The loading screen's bar frame, which a new game draws first.
const loadingBar = [[109, 289, colours.cyan], [520, 289, colours.cyan]];

// WCAG's contrast ratio of two colours, 0xRRGGBB.
function contrast(one, other) {
  const luminance = (colour) => {
    const [r, g, b] = [16, 8, 0].map((shift) => {
      const c = ((colour >> shift) & 0xff) / 255;
      return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [dark, light] = [luminance(one), luminance(other)].sort((a, b) => a - b);
  return (light + 0.05) / (dark + 0.05);
}

// The focused element's ring as drawn: its colour and the page's behind it (0xRRGGBB), its width
// and its distance from the element, and whether the whole of it lies in the viewport.
function focusRing(page) {
  return page.evaluate(() => {
    const element = document.activeElement;
    const style = getComputedStyle(element);
    const rgb = (css) => {
      const [r, g, b] = css.match(/\d+/g).map(Number);
      return (r << 16) | (g << 8) | b;
    };
    const width = parseFloat(style.outlineWidth);
    const offset = parseFloat(style.outlineOffset);
    const box = element.getBoundingClientRect();
    const out = width + offset;
    return {
      id: element.id,
      visible: element.matches(':focus-visible') && style.outlineStyle === 'solid',
      colour: rgb(style.outlineColor),
      background: rgb(getComputedStyle(document.body).backgroundColor),
      width,
      offset,
      inViewport: box.left - out >= 0 && box.top - out >= 0 && box.right + out <= document.documentElement.clientWidth &&
        box.bottom + out <= window.innerHeight,
    };
  });
}

// At least 3:1 against the page's background, which lies between the ring and the element, and
// against each of `beyond`, the colours on the element's edge.
function assertRingSeen(ring, beyond = []) {
  assert.ok(ring.visible, `${ring.id}: no ring`);
  assert.ok(ring.width >= 2 && ring.offset >= 1, `${ring.id}: a ring ${ring.width} px wide, ${ring.offset} px off`);
  assert.ok(ring.inViewport, `${ring.id}: the ring runs past the viewport`);
  for (const colour of [ring.background, ...beyond]) {
    assert.ok(contrast(ring.colour, colour) >= 3,
              `${ring.id}: the ring ${hex(ring.colour)} against ${hex(colour)}: ${contrast(ring.colour, colour).toFixed(2)}:1`);
  }
}

// Every link and button shown, each with its height in CSS pixels.
function controlHeights(page) {
  return page.evaluate(() => [...document.querySelectorAll('a, button')].filter((element) => element.checkVisibility())
    .map((element) => ({ name: element.textContent.trim(), height: element.getBoundingClientRect().height })));
}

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

describe('the web page', { concurrency: 3 }, () => {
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
    await openAtMenu(page, site.url);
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
    const newGame = page.getByRole('link', { name: 'Play a new game', exact: true });
    assert.equal(await endedLine.isVisible(), false);
    assert.equal(await newGame.isVisible(), false);
    await press(page, 'ArrowDown', 2);
    // Enter held down: the first press takes EXIT, its repeat presses nothing of the page.
    await page.keyboard.down('Enter');
    await endedLine.waitFor({ state: 'visible', timeout: frameTimeoutMs });
    await page.keyboard.down('Enter');
    await page.keyboard.up('Enter');
    assert.equal(await endedLine.isVisible(), true, 'the repeat started a game');
    assert.equal(await endedLine.innerText(), 'The game has ended. Save its replay');
    assert.equal(await endedLine.getAttribute('data-exit-status'), '1');

    // The one way on: large, with the keyboard's focus, and its ring seen.
    assert.equal(await newGame.getAttribute('href'), new URL(site.url).pathname);
    const { width, height } = await newGame.boundingBox();
    assert.ok(width >= 44 && height >= 44, `the control is ${width} x ${height}`);
    assertRingSeen(await focusRing(page));
    assert.equal((await focusRing(page)).id, 'play-again');

    // The last picture stays: EXIT selected, START not.
    await waitForColours(page, [...selectionFrame(2, colours.cyan), ...selectionFrame(0, colours.darkGrey)],
                         frameTimeoutMs);

    // Enter on the control starts the game again: the loading screen's bar frame comes, the line
    // and the control go, and the keys go to the game.
    await press(page, 'Enter');
    await waitForColours(page, [...loadingBar, ...selectionFrame(2, colours.darkGrey)], frameTimeoutMs);
    assert.equal(await endedLine.isVisible(), false);
    assert.equal(await newGame.isVisible(), false);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    assert.deepEqual(errors, []);
    await page.close();
  });

  // START, then the Up arrow moving the box, drawn by the page's worker or, `withoutWorker`, in a
  // browser that cannot hand the canvas over to one, by the main thread.
  async function startsAndMovesTheBox(withoutWorker) {
    const { page, errors } = await openPage(browser);
    if (withoutWorker) {
      await page.addInitScript(() => { delete HTMLCanvasElement.prototype.transferControlToOffscreen; });
    }
    await openAtMenu(page, site.url);
    // A canvas handed over has no context left here.
    const handedOver = await page.evaluate(() => {
      try {
        return document.getElementById('screen').getContext('2d') === null;
      } catch {
        return true;
      }
    });
    assert.equal(handedOver, !withoutWorker, 'the canvas handed to a worker');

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
  }

  it('starts a game with START and moves the box up with the Up arrow', () => startsAndMovesTheBox(false));

  it('draws on the main thread where the browser cannot hand the canvas to a worker: START, Up', () =>
    startsAndMovesTheBox(true));

  it('starts the sound at a click and plays the speaker in an audio worklet', async () => {
    const { page, errors } = await openPage(browser);
    // Keeps a copy of every buffer with sound in it that the page sends to its audio thread.
    await page.addInitScript(() => {
      window.soundHeard = [];
      window.AudioWorkletNode = class extends window.AudioWorkletNode {
        constructor(context, name, options) {
          super(context, name, options);
          const send = this.port.postMessage.bind(this.port);
          this.port.postMessage = (samples, transfer) => {
            if (samples.some((sample) => sample !== 0)) {
              window.soundHeard.push({ rate: context.sampleRate, samples: Array.from(samples) });
            }
            send(samples, transfer);
          };
        }
      };
    });
    await openAtMenu(page, site.url, { quietly: true });
    assert.equal(await page.locator('#notice').isVisible(), true, 'the page says that sound needs a key or a click');

    const placed = () => page.locator('#screen').boundingBox();
    const before = await placed();
    await page.locator('#screen').click();
    await page.locator('#notice').waitFor({ state: 'hidden', timeout: frameTimeoutMs });
    assert.deepEqual(await placed(), before, 'the picture stays where it was when the notice goes');
    // START: the first frame of play beeps at 100 Hz, the ball starting inside the corner.
    await press(page, 'Enter');
    // The tone may begin at the end of one buffer: wait for one that holds a whole half-period,
    // between two changes of sign.
    await page.waitForFunction(() => window.soundHeard.some(({ samples }) => {
      let changes = 0;
      for (let k = 1; k < samples.length; k += 1) {
        if (samples[k] !== 0 && samples[k - 1] !== 0 && Math.sign(samples[k]) !== Math.sign(samples[k - 1])) changes += 1;
      }
      return changes >= 2;
    }), null, { timeout: frameTimeoutMs });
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

  // ---- Other screens, touch, pads, offline.

  // Where the picture and the controls are, in CSS pixels of the viewport.
  async function boxesOnScreen(page) {
    return page.evaluate(() => {
      const box = (element) => {
        const { left, top, right, bottom } = element.getBoundingClientRect();
        return { left, top, right, bottom };
      };
      return {
        viewport: { width: document.documentElement.clientWidth, height: window.innerHeight },
        canvas: box(document.getElementById('screen')),
        words: box(document.getElementById('status')),
        buttons: [...document.querySelectorAll('#controls:not([hidden]) button')].map(box),
      };
    });
  }

  const inside = (inner, outer) => inner.left >= 0 && inner.top >= 0 && inner.right <= outer.width &&
    inner.bottom <= outer.height;
  const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

  it('fits the picture, the words and the controls into a phone, turned or not, and a small window', async () => {
    const cases = [
      // device, its viewport after a turn (or none), the share of the width the picture fills upright
      { name: 'phone', device: phone, turned: phoneTurned.viewport, widthShare: 0.95, buttons: 6 },
      { name: '500 x 400 window', device: smallWindow, turned: null, widthShare: 0, buttons: 0 },
    ];
    for (const { name, device, turned, widthShare, buttons } of cases) {
      const { page, errors } = await openPage(browser, device);
      await page.goto(site.url);
      await page.waitForFunction(() => performance.getEntriesByName('quorbinex:first-picture').length > 0);
      for (const viewport of [device.viewport, turned].filter(Boolean)) {
        await page.setViewportSize(viewport);
        // The resize comes before the next display frame.
        await page.evaluate(() => new Promise((shown) => requestAnimationFrame(() => requestAnimationFrame(shown))));
        const seen = await boxesOnScreen(page);
        const where = `${name} at ${viewport.width} x ${viewport.height}`;
        assert.ok(inside(seen.canvas, seen.viewport), `${where}: the picture ${JSON.stringify(seen.canvas)}`);
        assert.ok(inside(seen.words, seen.viewport), `${where}: the words ${JSON.stringify(seen.words)}`);
        const { left, right, top, bottom } = seen.canvas;
        assert.ok(Math.abs((right - left) / (bottom - top) - 4 / 3) < 0.01, `${where}: 4:3`);
        if (viewport.height > viewport.width) {
          assert.ok(right - left >= widthShare * viewport.width, `${where}: the picture ${right - left} wide`);
        }
        assert.equal(seen.buttons.length, buttons, `${where}: the touch controls`);
        for (const button of seen.buttons) {
          assert.ok(inside(button, seen.viewport), `${where}: a button off the screen ${JSON.stringify(button)}`);
          assert.ok(!overlap(button, seen.canvas), `${where}: a button over the picture ${JSON.stringify(button)}`);
        }
      }
      assert.deepEqual(errors, []);
      await page.close();
    }
  });

  it('keeps half the window for the picture at 300 % and 400 %, and does not move it at the end', async () => {
    // A page zoomed in a 1280 x 800 window: as many times fewer CSS pixels, each as many device
    // pixels.
    for (const zoom of [3, 4]) {
      const viewport = { width: Math.round(1280 / zoom), height: Math.round(800 / zoom) };
      const { page, errors } = await openPage(browser, { viewport, deviceScaleFactor: zoom });
      await openAtMenu(page, site.url);
      const where = `at ${zoom * 100} %`;
      assert.deepEqual(await page.evaluate(() => ['width', 'height'].map((side) => document.getElementById('screen')[side])),
                       [640, 480], `${where}: the canvas holds the game's pixels as they are`);
      const before = await boxesOnScreen(page);
      const { left, right, top, bottom } = before.canvas;
      assert.ok(bottom - top >= Math.min(viewport.width, viewport.height) / 2 - 0.5,
                `${where}: the picture ${right - left} x ${bottom - top}`);
      assert.ok(inside(before.canvas, before.viewport), `${where}: the picture ${JSON.stringify(before.canvas)}`);
      assert.ok(!overlap(before.words, before.canvas), `${where}: the words over the picture`);
      await press(page, 'ArrowDown', 2);
      await press(page, 'Enter');
      await page.locator('#ended').waitFor({ state: 'visible', timeout: frameTimeoutMs });
      await page.evaluate(() => new Promise((shown) => requestAnimationFrame(() => requestAnimationFrame(shown))));
      assert.deepEqual((await boxesOnScreen(page)).canvas, before.canvas, `${where}: the picture moved at the end`);
      // The words scroll to the end's link, which stays clear of the picture.
      const link = page.locator('#play-again');
      await link.scrollIntoViewIfNeeded();
      const shown = await link.boundingBox();
      const box = { left: shown.x, top: shown.y, right: shown.x + shown.width, bottom: shown.y + shown.height };
      assert.ok(inside(box, before.viewport) && !overlap(box, before.canvas), `${where}: Play again at ${JSON.stringify(box)}`);
      assert.deepEqual(errors, []);
      await page.close();
    }
  });

  it('ends at EXIT after the taps Down, Down, Enter, the touch controls gone, and a tap plays anew', async () => {
    const { page, errors } = await openPage(browser, phone);
    await openAtMenu(page, site.url);
    const allFingerSized = async (when) => {
      const small = (await controlHeights(page)).filter(({ height }) => height < 44);
      assert.deepEqual(small, [], `${when}: controls under 44 px tall`);
    };
    await allFingerSized('at the menu');
    await page.locator('#show-key-settings').tap();
    await allFingerSized('with the key settings open');
    await page.locator('#show-key-settings').tap();

    // The tap that takes EXIT lands where the new control comes, and presses nothing.
    for (const name of ['Down', 'Down', 'Enter']) await page.getByRole('button', { name, exact: true }).tap();
    await page.locator('#ended').waitFor({ state: 'visible', timeout: frameTimeoutMs });
    assert.equal(await page.locator('#ended').getAttribute('data-exit-status'), '1');
    const touchControls = page.locator('#controls');
    assert.equal(await touchControls.isVisible(), false, 'the touch controls stay after the end');
    assert.equal(await page.locator('#show-controls').isVisible(), false, 'their switch stays after the end');
    await allFingerSized('at the end');
    const newGame = page.getByRole('link', { name: 'Play a new game', exact: true });
    const { width, height } = await newGame.boundingBox();
    assert.ok(width >= 44 && height >= 44, `the control is ${width} x ${height}`);

    await newGame.tap();
    await waitForColours(page, loadingBar, frameTimeoutMs);
    assert.equal(await touchControls.isVisible(), true, 'the touch controls are back for the new game');
    assert.equal(await newGame.isVisible(), false);
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('takes a tap on the picture for Enter where any key goes on, and nowhere else', async () => {
    const { page, errors } = await openPage(browser, phone);
    const picture = page.locator('#screen');
    const says = (text) => page.waitForFunction((start) => document.getElementById('screen-words').textContent.startsWith(start),
                                                text, { timeout: menuTimeoutMs });
    const cases = [
      // the replay that ends on the screen, the taps, and where they lead
      { screen: 'paused', replay: '@5400 enter\n+500 p\n', taps: 1, then: 'Playing:', frame: null },
      { screen: 'game over', replay: '@5400 enter\n+7000\n', taps: 1, then: 'Menu: START.', frame: 0 },
      // The second of two taps comes while the credits draw their curtain away, waiting for no
      // key, and is no Enter of the menu's.
      { screen: 'the credits\' end', replay: '@5400 down\n+100 enter\n+30000\n', taps: 2, then: 'Menu: CREDITS.', frame: 1 },
    ];
    for (const { screen, replay, taps, then, frame } of cases) {
      await page.goto(`${site.url}${replayAddress(replay)}`);
      await page.locator('#watch').waitFor({ state: 'visible', timeout: menuTimeoutMs });
      if (screen === 'paused') {
        const small = (await controlHeights(page)).filter(({ height }) => height < 44);
        assert.deepEqual(small, [], 'watching: controls under 44 px tall');
      }
      await press(page, 'End');
      // At its end the replay pauses, the game waiting for a key.
      await page.waitForFunction(() => document.getElementById('watch-where').textContent.endsWith('paused'), null,
                                 { timeout: menuTimeoutMs });
      // Watched, a tap takes nothing over.
      await picture.tap();
      assert.equal(await page.locator('#watch').isVisible(), true, `${screen}: a tap took the replay over`);
      await press(page, 'Enter');
      await page.locator('#watch').waitFor({ state: 'hidden', timeout: menuTimeoutMs });
      await says('Playing from here.');
      for (let k = 0; k < taps; k += 1) await picture.tap();
      await says(then).catch(() => assert.fail(`${screen}: the tap did not go on`));
      if (frame !== null) {
        await waitForColours(page, selectionFrame(frame, colours.cyan), frameTimeoutMs);
        // At the menu a tap is no key: the next Down moves its frame, which a game started
        // by an Enter would not show.
        await picture.tap();
        await press(page, 'ArrowDown');
        await waitForColours(page, selectionFrame(frame + 1, colours.cyan), frameTimeoutMs);
      }
    }
    assert.deepEqual(errors, []);
    await page.close();
  });

  // The top of the box: the row where its outline runs from 599 to 609 across.
  async function boxTop(page) {
    const column = await pictureArea(page, [599, 0, 609, 479]);
    for (let y = 0; y < 480; y += 1) {
      if (column.slice(y * 11, y * 11 + 11).every((colour) => colour === colours.lightGrey)) return y;
    }
    return null;
  }

  it('starts a game with the Enter button and moves the box by steps while Up is held', async () => {
    const { page, errors } = await openPage(browser, phone);
    await openAtMenu(page, site.url);
    await page.getByRole('button', { name: 'Enter', exact: true }).tap();
    await waitForColours(page, [[0, 0, colours.blue], ...boxOutline(409, colours.lightGrey)], frameTimeoutMs);

    // A finger on Up for most of a second: the first step, then the held key's repeats.
    const up = await page.getByRole('button', { name: 'Up', exact: true }).boundingBox();
    const touch = await page.context().newCDPSession(page);
    const finger = { x: up.x + up.width / 2, y: up.y + up.height / 2 };
    await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [finger] });
    await page.waitForTimeout(800);
    await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await page.waitForTimeout(200);
    const top = await boxTop(page);
    assert.ok(top !== null && top < 409 - 12, `the box's top at ${top}, one step up is 397`);
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('takes a click with no pointer (a switch, a screen reader) after a cancelled touch', async () => {
    const { page, errors } = await openPage(browser, phone);
    await openAtMenu(page, site.url);
    const down = page.getByRole('button', { name: 'Down', exact: true });
    const place = await down.boundingBox();
    const touch = await page.context().newCDPSession(page);
    const finger = { x: place.x + place.width / 2, y: place.y + place.height / 2 };
    await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [finger] });
    await touch.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] });
    await waitForColours(page, selectionFrame(1, colours.cyan), frameTimeoutMs);  // the touch's own Down
    await down.evaluate((button) => button.click());
    await page.getByRole('button', { name: 'Enter', exact: true }).evaluate((button) => button.click());
    await page.locator('#ended').waitFor({ state: 'visible', timeout: frameTimeoutMs });
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('takes a pad\'s D-pad, stick and south button in the menu', async () => {
    const { page, errors } = await openPage(browser);
    await page.addInitScript(() => {
      const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
      window.stubPad = { id: 'stub', index: 0, connected: true, mapping: 'standard', timestamp: 0, axes: [0, 0, 0, 0], buttons };
      Object.defineProperty(navigator, 'getGamepads', { value: () => [window.stubPad, null, null, null] });
    });
    await openAtMenu(page, site.url);
    await page.evaluate(() => window.dispatchEvent(new Event('gamepadconnected')));

    // Each input held for two display frames (the page reads the pads once a frame), well
    // short of a repeat.
    const hold = (change) => page.evaluate(async (which) => {
      const frame = () => new Promise((next) => requestAnimationFrame(next));
      const set = (on) => {
        if (which.axis !== undefined) window.stubPad.axes[which.axis] = on ? which.value : 0;
        else Object.assign(window.stubPad.buttons[which.button], { pressed: on, value: on ? 1 : 0 });
      };
      set(true);
      await frame();
      await frame();
      set(false);
      await frame();
      await frame();
    }, change);
    await hold({ button: 13 });  // the D-pad's down
    await waitForColours(page, selectionFrame(1, colours.cyan), frameTimeoutMs);
    await hold({ axis: 1, value: 1 });  // the left stick down
    await waitForColours(page, selectionFrame(2, colours.cyan), frameTimeoutMs);
    await hold({ button: 0 });  // south: Enter, on EXIT
    await page.locator('#ended').waitFor({ state: 'visible', timeout: frameTimeoutMs });
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('says from the first paint how much of the game has come, no word past the edge, under 300 KB to the picture', async () => {
    // A narrow phone on a slow network, with no service worker to stand between: what the page
    // itself loads up to its first picture.
    const sent = [];
    const counted = await serveSite(siteDir, { sent });
    const context = await browser.newContext({ viewport: { width: 320, height: 480 }, serviceWorkers: 'block' });
    const page = await context.newPage();
    try {
      const cdp = await context.newCDPSession(page);
      await cdp.send('Network.emulateNetworkConditions',
                     { offline: false, latency: 100, downloadThroughput: 256 * 1024, uploadThroughput: 64 * 1024 });
      await page.goto(counted.url, { waitUntil: 'commit' });
      const looks = [];
      let bytesToPicture = null;
      for (const deadline = Date.now() + menuTimeoutMs; bytesToPicture === null && Date.now() < deadline;) {
        const look = await page.evaluate(() => {
          const width = document.documentElement.clientWidth;
          const loading = document.getElementById('loading');
          const shown = (element) => element && element.getClientRects().length > 0;
          const past = [...document.querySelectorAll('#page *')]
            .filter((element) => shown(element) && !element.closest('.unseen'))
            .filter((element) => {
              const { left, right } = element.getBoundingClientRect();
              return left < -0.5 || right > width + 0.5 || element.scrollWidth > element.clientWidth + 1;
            })
            .map((element) => `${element.id || element.tagName}: ${element.getBoundingClientRect().right} of ${width}`);
          return {
            painted: performance.getEntriesByName('first-paint').length > 0,
            line: shown(loading) ? loading.textContent : null,
            past,
            pictured: performance.getEntriesByName('quorbinex:first-picture').length > 0,
          };
        }).catch(() => null);  // the document not there yet
        // What is seen: nothing is, before the style sheet has come and the first paint.
        if (look === null || !look.painted) continue;
        looks.push(look);
        if (look.pictured) bytesToPicture = sent.reduce((sum, [, bytes]) => sum + bytes, 0);
        await new Promise((later) => setTimeout(later, 20));
      }
      assert.notEqual(bytesToPicture, null, 'no picture came');
      assert.ok(looks[0].line, 'no line at the first paint');
      assert.ok(looks.some(({ line }) => /^The game is on its way: \d+\sKB of \d+\sKB\.$/.test(line ?? '')),
                `no kilobytes said: ${[...new Set(looks.map(({ line }) => line))].join(' | ')}`);
      assert.deepEqual(looks.flatMap(({ past }) => past), [], 'words past the edge');
      assert.equal(await page.locator('#loading').isVisible(), false, 'the picture has replaced the line');
      assert.ok(bytesToPicture < 300 * 1024, `${bytesToPicture} bytes to the first picture`);
    } finally {
      await context.close();
      await counted.close();
    }
  });

  it('plays from a server that does not call the wasm application/wasm', async () => {
    const plain = await serveSite(siteDir, { types: { '.wasm': 'application/octet-stream' } });
    const { page, errors } = await openPage(browser);
    try {
      await page.goto(plain.url);
      await page.waitForFunction(() => performance.getEntriesByName('quorbinex:first-picture').length > 0, null,
                                 { timeout: menuTimeoutMs });
      assert.equal(await page.locator('#failed').isVisible(), false);
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
      await plain.close();
    }
  });

  it('says so when the worker that draws the picture cannot be loaded', async () => {
    const { page, errors } = await openPage(browser);
    await page.route('**/picture_worker.js', (route) => route.fulfill({ status: 404 }));
    await page.goto(site.url);
    const failed = page.locator('#failed');
    await failed.waitFor({ state: 'visible', timeout: menuTimeoutMs });
    assert.match(await failed.innerText(), /cannot be shown.*reloading the page may help/);
    assert.ok(errors.some((error) => error.includes('the picture:')), `the console said ${errors.join(' | ')}`);
    await page.close();
  });

  it('fetches each file once on a first visit, and plays again with the network off after it', async () => {
    // A server of its own, which counts what this visit alone fetched, the service worker's
    // fetches with the page's.
    const sent = [];
    const counted = await serveSite(siteDir, { sent });
    const { page, errors } = await openPage(browser);
    try {
      await page.goto(counted.url);
      await page.evaluate(() => navigator.serviceWorker.ready);
      const times = {};
      for (const [file] of sent) times[file] = (times[file] ?? 0) + 1;
      assert.deepEqual(Object.entries(times).filter(([, count]) => count > 1), [], 'files fetched more than once');
      const sentBytes = sent.reduce((sum, [, bytes]) => sum + bytes, 0);
      const siteBytes = readdirSync(siteDir).reduce((sum, file) => sum + statSync(join(siteDir, file)).size, 0);
      assert.ok(sentBytes <= 1.1 * siteBytes, `a first visit fetched ${sentBytes} bytes of a ${siteBytes}-byte site`);

      await page.context().setOffline(true);
      await openAtMenu(page, counted.url);
      await press(page, 'Enter');
      await waitForColours(page, [[0, 0, colours.blue], ...boxOutline(409, colours.lightGrey)], frameTimeoutMs);
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
      await counted.close();
    }
  });


  it('says when a new version is ready, once its files have been fetched', async () => {
    // A copy of the site, so that a later build can be put in its place.
    const copy = mkdtempSync(join(tmpdir(), 'quorbinex-site-'));
    cpSync(siteDir, copy, { recursive: true });
    const served = await serveSite(copy);
    const { page, errors } = await openPage(browser);
    try {
      await page.goto(served.url);
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.reload();
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      const update = page.locator('#update');
      assert.equal(await update.isVisible(), false, 'no new version yet');
      // A later build with another style sheet, of which the browser holds this build's copy:
      // the new worker keeps the new one.
      const sha256 = (file) => createHash('sha256').update(readFileSync(join(copy, file))).digest('hex');
      const before = sha256('style.css');
      appendFileSync(join(copy, 'style.css'), '/* a later build */\n');
      const worker = join(copy, 'service-worker.js');
      const later = readFileSync(worker, 'utf8').replace(before, sha256('style.css'))
        .replace(/const cacheName = '([^']+)'/, "const cacheName = '$1-later'");
      writeFileSync(worker, later);
      await page.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => registration.update()));
      await update.waitFor({ state: 'visible', timeout: frameTimeoutMs });
      assert.match(await update.innerText(), /A new version is ready/);
      const kept = await page.evaluate(async () => {
        const name = (await caches.keys()).find((key) => key.endsWith('-later'));
        return (await (await caches.open(name)).match('style.css')).text();
      });
      assert.match(kept, /a later build/);
      assert.deepEqual(errors, []);
    } finally {
      await page.context().close();
      await served.close();
      rmSync(copy, { recursive: true, force: true });
    }
  });

  it('stops the game\'s clock while the page is hidden: the loading screen lasts that much longer', async () => {
    const { page, errors } = await openPage(browser);
    await page.addInitScript(() => {
      window.pageHidden = false;
      Object.defineProperty(document, 'hidden', { get: () => window.pageHidden });
    });
    const setHidden = (hidden) => page.evaluate((value) => {
      window.pageHidden = value;
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await page.goto(site.url);
    await page.waitForFunction(() => performance.getEntriesByName('quorbinex:first-sleep').length > 0);
    await page.waitForTimeout(1000);
    await setHidden(true);
    await page.waitForTimeout(2000);
    await setHidden(false);
    const loading = await loadingMs(page);
    // Within the browser clock's doubt, a millisecond.
    assert.ok(loading >= 5299 + 2000, `the loading screen took ${loading.toFixed(1)} ms with 2 s hidden`);
    await waitForColours(page, firstMenu, frameTimeoutMs);
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('says from a file that the page has to be served, and shows nothing that cannot work', async () => {
    const { page, errors } = await openPage(browser);
    await page.goto(`file://${siteDir}/index.html`);
    const failed = page.locator('#failed');
    await failed.waitFor({ state: 'visible', timeout: frameTimeoutMs });
    const sentence = await failed.innerText();
    assert.match(sentence, /has to come from a web server/);
    assert.doesNotMatch(sentence, /\//, 'no script of the source tree is named');
    for (const shown of ['#screen', '#help', '#controls button']) {
      assert.equal(await page.locator(shown).first().isVisible(), false, `${shown} is shown`);
    }
    // The sentence takes the page's width, not a narrow column beside an empty canvas.
    const { width } = await failed.boundingBox();
    assert.ok(width > 400, `the sentence is ${width} px wide`);
    assert.deepEqual(errors, []);
    await page.close();
  });

  // ---- Keyboards and screen readers.

  // The lines of a saved replay that type keys: not its comments, its epoch, or the lines that
  // only mark the clock.
  async function keyLines(page) {
    const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#save-replay').click()]);
    const text = readFileSync(await download.path(), 'utf8');
    return text.split('\n').filter((line) => line !== '' && !line.startsWith('#') && !line.startsWith('epoch:') &&
                                              !/^[+@]\d+$/.test(line));
  }

  it('moves the focus with Tab to the controls, which Enter and Space press, no key reaching the game', async () => {
    const { page, errors } = await openPage(browser);
    await openAtMenu(page, site.url);
    const focused = () => page.evaluate(() => document.activeElement.id);
    assert.equal(await focused(), 'screen', 'the game has the focus from the start');

    await press(page, 'Tab');
    assert.equal(await focused(), 'show-controls');
    const controls = page.locator('#controls');
    await press(page, 'Enter');
    assert.equal(await controls.isVisible(), true, 'Enter pressed the switch');
    await press(page, ' ');
    assert.equal(await controls.isVisible(), false, 'Space pressed it again');
    await press(page, 'ArrowDown');
    await press(page, 'Shift+Tab');
    assert.equal(await focused(), 'screen');
    await press(page, 'ArrowDown');

    // CREDITS chosen, one step down: the menu had the last Down alone (two would have chosen
    // EXIT, an Enter START), and Tab, Enter and Space are nowhere.
    await waitForColours(page, selectionFrame(1, colours.cyan), frameTimeoutMs);
    const typed = await keyLines(page);
    assert.equal(typed.length, 1, typed.join('; '));
    assert.match(typed[0], /^\+\d+ down$/);
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('takes the keys after a click beside the picture, on its words or on the margin, and rings the focus', async () => {
    const { page, errors } = await openPage(browser);
    await openAtMenu(page, site.url);
    const margin = await page.evaluate(() => {
      const { left, top } = document.getElementById('screen').getBoundingClientRect();
      return { x: left / 2, y: top / 2 };
    });
    assert.ok(margin.x >= 1 && margin.y >= 1, `no margin at ${JSON.stringify(margin)}`);
    const cases = [
      // where the click lands, the key after it, the item it chooses
      ['the black margin', () => page.mouse.click(margin.x, margin.y), 'ArrowDown', 1],
      ['the help words', () => page.locator('#help-text').click(), 'ArrowDown', 2],
      ['the line under them', () => page.locator('#status').click(), 'ArrowUp', 1],
      ['the page\'s body', () => page.evaluate(() => document.activeElement.blur()), 'ArrowUp', 0],
    ];
    for (const [where, click, key, item] of cases) {
      await click();
      await press(page, key);
      await waitForColours(page, selectionFrame(item, colours.cyan), frameTimeoutMs).catch((error) => {
        throw new Error(`after a click on ${where}: ${error.message}`);
      });
    }

    // The ring, where Tab puts it: on the screen, against the black around it and the menu's
    // dark grey edge, and on a control.
    await press(page, 'Tab');
    assertRingSeen(await focusRing(page));
    await press(page, 'Shift+Tab');
    const ring = await focusRing(page);
    assert.equal(ring.id, 'screen');
    const edge = await coloursAt(page, [[0, 0], [639, 479]]);
    assert.deepEqual(edge.map(hex), [hex(colours.darkGrey), hex(colours.darkGrey)]);
    assertRingSeen(ring, edge);
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('tells a screen reader, politely and once, which screen is showing', async () => {
    const { page, errors } = await openPage(browser);
    await page.goto(site.url);
    const words = page.locator('#screen-words');
    assert.equal(await words.getAttribute('aria-live'), 'polite');
    const says = async (expected) => {
      await page.waitForFunction((text) => document.getElementById('screen-words').textContent.startsWith(text),
                                 expected, { timeout: menuTimeoutMs });
    };
    await says('Loading.');
    await waitForColours(page, firstMenu, menuTimeoutMs);
    await says('Menu: START.');
    await press(page, 'ArrowDown');
    await says('Menu: CREDITS.');
    await press(page, 'ArrowUp');
    await press(page, 'Enter');
    await says('Playing:');
    // Said once, not at every frame of play.
    const changes = await page.evaluate(() => new Promise((counted) => {
      let count = 0;
      const watcher = new MutationObserver((seen) => { count += seen.length; });
      watcher.observe(document.getElementById('screen-words'), { childList: true, characterData: true, subtree: true });
      setTimeout(() => counted(count), 1000);
    }));
    assert.equal(changes, 0);
    await press(page, 'p');
    await says('Paused:');
    await press(page, ' ');
    await says('Playing:');
    await press(page, 'Escape');
    await says('Menu: START.');
    // Out of sight, but not hidden as display: none would hide it from screen readers too.
    assert.equal(await words.isVisible(), true);
    assert.deepEqual(errors, []);
    await page.close();
  });

});
