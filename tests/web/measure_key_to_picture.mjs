// Key to picture on the page, printed for bench/README.md: how long after a key event (DevTools'
// Input.dispatchKeyEvent, which the browser takes as a keyboard's) the box has moved on the
// game's canvas, with the processor as it is and slowed six times. As bench/key_latency.py does
// for the window: games from the menu, a key at a random moment 60 to 140 ms after the last, Up
// and Down in turn (the box stays clear of the ball's path), each game ended at its first ball.
// Two rows: an arrow (the game reads 0, then the scan code, a frame each) and H, P (one code, as
// an arrow's second).
//
// Both ends on the page's own clock: the key event's time stamp, which the browser gives it as
// it takes the event from DevTools, and the moment of the first read of the canvas that sees
// the box moved. The 25 pixels of the box's column a step above and below its top are read as
// fast as the page answers, one read at a time (a round trip, 1 ms or so): more at once starve
// the game's own tasks with the processor slowed, DevTools' coming first. A key is let go once
// the box has moved, as a finger is: Chromium holds back every task after a key event until it
// has shown a frame, a release too, and a release at once would hold back the frame its press
// brought, which no keyboard does. The reads wait with the rest, so that a picture the key's own
// handler drew would be seen only after that frame, as the screen shows it. The canvas element
// is read as it shows (browser.mjs): where the page draws on it itself, the picture the moment
// it was put, which the display's next frame shows; where its worker does, the frame the
// browser took from the worker, about when the display draws it.
// Not a test: it prints what it measures and judges nothing.
//
//   node tests/web/measure_key_to_picture.mjs [--games N] [--rates 1,6]
import {
  colours, definePixelReader, launchChromium, median, missingPrerequisite, openAtMenu, openPage, selectionFrame, serveSite, throttleCpu,
  waitForColours,
} from './browser.mjs';

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : fallback;
}
const games = Number(option('--games', 6));
const rates = option('--rates', '1,6').split(',').map(Number);

const missing = missingPrerequisite();
if (missing) {
  console.error(`cannot measure: ${missing}`);
  process.exit(2);
}

// The first ball passes the box 2.76 s into play.
const playMs = 2300;
const lightGrey = 0xaaaaaa;

// DevTools' key events as a US keyboard gives them; H and P with Shift, as the window's
// benchmark types them.
const shift = 8;
const keyEvents = {
  ArrowUp: { key: 'ArrowUp', code: 'ArrowUp', windowsVirtualKeyCode: 38 },
  ArrowDown: { key: 'ArrowDown', code: 'ArrowDown', windowsVirtualKeyCode: 40 },
  H: { key: 'H', code: 'KeyH', text: 'H', windowsVirtualKeyCode: 72, modifiers: shift },
  P: { key: 'P', code: 'KeyP', text: 'P', windowsVirtualKeyCode: 80, modifiers: shift },
  Enter: { key: 'Enter', code: 'Enter', text: '\r', windowsVirtualKeyCode: 13 },
  ' ': { key: ' ', code: 'Space', text: ' ', windowsVirtualKeyCode: 32 },
};

const keyDown = (cdp, name) => cdp.send('Input.dispatchKeyEvent', {
  type: keyEvents[name].text ? 'keyDown' : 'rawKeyDown', ...keyEvents[name],
});
const keyUp = (cdp, name) => cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...keyEvents[name], text: undefined });

async function type(cdp, name) {
  await keyDown(cdp, name);
  await keyUp(cdp, name);
}

async function evaluate(cdp, expression) {
  const { result, exceptionDetails } = await cdp.send('Runtime.evaluate', { expression, returnByValue: true });
  if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.text}`);
  return result.value;
}

// The time stamp of each key event, kept by a listener of the benchmark's own, which changes
// nothing the page does.
const stampKeys = `addEventListener('keydown', (event) => { globalThis.keyStamp = event.timeStamp; }, true)`;

// The top of the box's outline in column 604 of the game's pixels (the first light grey below
// the status line, whose text reaches that column), or null: where play starts.
const boxTop = `(() => {
  const data = shownPixels(604, 40, 1, 440);
  for (let y = 0; y < 440; y += 1) {
    const k = y * 4;
    if (((data[k] << 16) | (data[k + 1] << 8) | data[k + 2]) === ${lightGrey}) return 40 + y;
  }
  return null;
})()`;

// Defines boxStep(top) on the page: [the top of the box's outline in column 604, a step of 12
// up or down from `top` or still there (the first light grey from a step above it to a step
// below), the moment read]: 25 pixels, as the canvas shows them (browser.mjs's reader), whatever
// its size on the screen. Defined once, so that each read is a call, not a script compiled again.
const step = 12;
const defineBoxStep = `globalThis.boxStep = (top) => {
  const data = shownPixels(604, top - ${step}, 1, ${2 * step + 1});
  const at = performance.now();
  for (let y = 0; y <= ${2 * step}; y += 1) {
    const k = y * 4;
    if (((data[k] << 16) | (data[k + 1] << 8) | data[k + 2]) === ${lightGrey}) return [top - ${step} + y, at];
  }
  return [null, at];
}`;
// What the benchmark adds to the page before its keys.
const beforeKeys = `${definePixelReader}; ${stampKeys}; ${defineBoxStep}`;

const pixel = (x, y) => `(() => {
  const [r, g, b] = shownPixels(${x}, ${y}, 1, 1);
  return (r << 16) | (g << 8) | b;
})()`;

const pause = (ms) => new Promise((later) => setTimeout(later, ms));

async function until(what, condition, timeoutMs) {
  const deadline = performance.now() + timeoutMs;
  for (;;) {
    const result = await condition();
    if (result !== null && result !== false) return result;
    if (performance.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await pause(5);
  }
}

// Presses `key` with the box's top at `top`; resolves to [the box's new top, ms from the key
// event to the first read that saw it], and lets the key go.
async function keyToPicture(cdp, key, top) {
  const timeoutMs = 2000;
  const started = performance.now();
  const sent = keyDown(cdp, key);
  for (;;) {
    const [now, at] = await evaluate(cdp, `boxStep(${top})`);
    if (now !== null && now !== top) {
      await sent;
      const stamp = await evaluate(cdp, 'keyStamp');
      await keyUp(cdp, key);
      return [now, at - stamp];
    }
    if (performance.now() - started > timeoutMs) throw new Error(`the box did not move at ${key}`);
  }
}

// Milliseconds from each key to its picture, over `games` games of `up` and `down` in turn.
async function latencies(cdp, up, down) {
  const seen = [];
  let seed = 32;
  const random = () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648;
  };
  for (let game = 0; game < games; game += 1) {
    await until('the menu', async () => (await evaluate(cdp, pixel(269, 249))) === colours.cyan, 30000);
    await type(cdp, 'Enter');
    let top = await until('play', () => evaluate(cdp, boxTop), 30000);
    const started = performance.now();
    let goingUp = true;
    while (performance.now() - started < playMs) {
      await pause(60 + 80 * random());
      const [now, ms] = await keyToPicture(cdp, goingUp ? up : down, top);
      seen.push(ms);
      top = now;
      goingUp = !goingUp;
    }
    // Game over at the first ball; a key ends its screen and the menu comes back.
    await until('game over', async () => (await evaluate(cdp, pixel(320, 220))) === lightGrey, 30000);
    await pause(500);
    await type(cdp, ' ');
    await until('the menu', async () => (await evaluate(cdp, pixel(320, 220))) !== lightGrey, 30000);
    await pause(300);
  }
  return seen;
}

const percentile = (values, fraction) =>
  [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(fraction * values.length))];

const figures = (seen) => `median ${median(seen).toFixed(1)} ms, p10 ${percentile(seen, 0.1).toFixed(1)}, ` +
  `p90 ${percentile(seen, 0.9).toFixed(1)}, max ${Math.max(...seen).toFixed(1)}, ${seen.length} keys`;

const site = await serveSite();
const browser = await launchChromium();
try {
  console.log('## Key to picture on the page (key event to the box moved on the canvas)\n');
  const rows = { 'Up, Down (an arrow: 0, then the scan code)': ['ArrowUp', 'ArrowDown'], 'H, P (one code)': ['H', 'P'] };
  for (const rate of rates) {
    for (const [row, [up, down]] of Object.entries(rows)) {
      const { page } = await openPage(browser);
      await openAtMenu(page, site.url, { quietly: true });
      await waitForColours(page, selectionFrame(0, colours.cyan), 30000);
      const cdp = rate === 1 ? await page.context().newCDPSession(page) : await throttleCpu(page, rate);
      await evaluate(cdp, beforeKeys);
      const seen = await latencies(cdp, up, down);
      console.log(`- ${row}, ${rate === 1 ? 'CPU as it is' : `CPU slowed ${rate} times`}: ${figures(seen)}`);
      await page.close();
    }
  }
} finally {
  await browser.close();
  await site.close();
}
