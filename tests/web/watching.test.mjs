// Watching a replay on the page as one watches a video, against the simulator: every control
// (the screen's keys, the timeline dragged by the mouse, a finger and the keyboard, the buttons)
// lands where the simulator's --shot says, byte for byte, while paused; played on to its end, the
// watched replay's calls are the simulator's; "Play from here" takes the game over, and the
// replay then saved plays in the simulator to the page's end; and two hundred seeks back leave
// the game's memory as it was.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'node:test';

import {
  browserSuite, colours, openPage, phone, pictureDiffers, press, replayAddress, selectionFrame, simulateText,
  simulatorShot, skipUnlessReady, waitForColours,
} from './browser.mjs';

skipUnlessReady({ needsSimulator: true });

const timeoutMs = 30000;

// START; the ball is missed and the game over screen waits from 12.9 s; Down ends it and moves
// the menu to CREDITS; a key ends the credits; Down, Enter: EXIT at 37392 ms.
const credits = 'epoch:1700000000\n@6000 enter\n@13500 down\n@14000 enter\n@16000 space\n@16500 down\n@17000 enter\n';
const creditsEnd = 37392;
// The same without the last Enter: the replay's last moment is its last key, at 16.5 s, in the
// credits, which go on to the menu's wait for a key at 37.39 s.
const watched = credits.replace('@17000 enter\n', '');
const watchedLength = 16500;

// "m:ss.hh", as the page tells the game's clock.
function told(ms) {
  const hundredths = Math.floor(ms / 10);
  const seconds = Math.floor(hundredths / 100);
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}.${String(hundredths % 100).padStart(2, '0')}`;
}

// Waits until the page says it stands paused at `ms`, and its picture has been painted.
async function pausedAt(page, ms) {
  const words = `watching ${told(ms)} of `;
  try {
    await page.waitForFunction((start) => {
      const now = document.getElementById('watch-where').textContent;
      return now.startsWith(start) && now.endsWith(', paused');
    }, words, { timeout: timeoutMs });
  } catch (error) {
    throw new Error(`not paused at ${ms} ms: the page says "${await page.locator('#watch-where').innerText()}"`,
                    { cause: error });
  }
  await page.evaluate(() => new Promise((shown) => requestAnimationFrame(() => requestAnimationFrame(shown))));
}

// Pauses with Space on the screen, and waits until the page says so.
async function pause(page) {
  await page.locator('#screen').focus();
  await press(page, ' ');
  await page.waitForFunction(() => document.getElementById('watch-where').textContent.endsWith(', paused'),
                             null, { timeout: timeoutMs });
}

const timelineValue = (page) => page.locator('#timeline').evaluate((input) => Number(input.value));

describe('watching a replay on the page', () => {
  const suite = browserSuite('quorbinex-watching-');

  it('lands every control where the simulator\'s picture is, and plays on with the simulator\'s calls', async () => {
    const { page, errors } = await openPage(suite.browser);
    await page.goto(`${suite.site.url}${replayAddress(watched)}&trace`);
    const timeline = page.locator('#timeline');
    const where = page.locator('#watch-where');
    await page.locator('#watch').waitFor({ state: 'visible', timeout: timeoutMs });
    assert.equal(await timeline.getAttribute('aria-label'), 'Timeline');
    assert.equal(await timeline.getAttribute('max'), String(watchedLength), 'the replay\'s length before it plays');

    await pause(page);
    assert.equal(await page.locator('#watch-pause').innerText(), 'Play');
    // Each step: what is done, and the moment it lands on, paused.
    const steps = [
      ['the timeline set to 12345', () => timeline.fill('12345'), 12345],
      ['the timeline set to 8345', () => timeline.fill('8345'), 8345],
      ['Right, 5 s on', () => press(page, 'ArrowRight'), 13345],
      ['Left, 5 s back', () => press(page, 'ArrowLeft'), 8345],
      ['Down, 60 s back: the start', () => press(page, 'ArrowDown'), 0],
      ['Up, 60 s on: the end', () => press(page, 'ArrowUp'), watchedLength],
      ['Home: the start', () => press(page, 'Home'), 0],
      ['the timeline set to 6005, in play', () => timeline.fill('6005'), 6005],
      ['., one frame on', () => press(page, '.'), 6015],
      ['End: the end', () => press(page, 'End'), watchedLength],
      ['the timeline set to 15003, in the credits', () => timeline.fill('15003'), 15003],
    ];
    for (const [what, act, ms] of steps) {
      await act();
      await pausedAt(page, ms);
      assert.equal(await pictureDiffers(page, simulatorShot(suite.work, watched, ms)), null, `${what}, at ${ms} ms`);
    }

    // The mouse drags the timeline to two thirds of its length; the picture is the simulator's
    // at the moment it landed on.
    const box = await timeline.boundingBox();
    await page.mouse.move(box.x + box.width / 3, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(box.x + (box.width * 2) / 3, box.y + box.height / 2, { steps: 5 });
    await page.mouse.up();
    const dragged = await timelineValue(page);
    assert.ok(Math.abs(dragged - (watchedLength * 2) / 3) < watchedLength / 20, `dragged to ${dragged} ms`);
    await pausedAt(page, dragged);
    assert.equal(await pictureDiffers(page, simulatorShot(suite.work, watched, dragged)), null, `dragged to ${dragged} ms`);

    // The keyboard on the timeline itself, reached with Tab: its keys seek as the screen's do.
    await page.locator('#screen').focus();
    for (let tabs = 0; tabs < 10 && await page.evaluate(() => document.activeElement.id) !== 'timeline'; tabs += 1) {
      await press(page, 'Tab');
    }
    assert.equal(await page.evaluate(() => document.activeElement.id), 'timeline', 'Tab reaches the timeline');
    await press(page, 'Home');
    await pausedAt(page, 0);
    await press(page, 'ArrowRight');
    await pausedAt(page, 5000);
    const at5 = simulatorShot(suite.work, watched, 5000);
    assert.equal(await pictureDiffers(page, at5), null, 'the timeline\'s Right');
    // Paused, the picture stands.
    await page.waitForTimeout(300);
    assert.equal(await pictureDiffers(page, at5), null, 'the picture moved while paused');

    // The speed, from the buttons and the keys, said on the page and to a screen reader.
    const cases = [
      [() => page.getByRole('button', { name: 'Faster', exact: true }).click(), '2x'],
      [() => press(page, ']'), '4x'],
      [() => press(page, ']'), '8x'],
      [() => press(page, ']'), 'max'],
      [() => press(page, ']'), 'max'],
      [() => press(page, 'Backspace'), '1x'],
      [() => page.getByRole('button', { name: 'Slower', exact: true }).click(), '1/2x'],
      [() => press(page, '['), '1/4x'],
      [() => press(page, '['), '1/8x'],
      [() => press(page, '['), '1/8x'],
      [() => press(page, 'Backspace'), '1x'],
      [() => press(page, ']'), '2x'],
    ];
    await page.locator('#screen').focus();
    for (const [act, expected] of cases) {
      await act();
      await page.waitForFunction((words) => document.getElementById('watch-speed').textContent === words,
                                 expected, { timeout: timeoutMs });
    }
    await page.waitForFunction(() => document.getElementById('screen-words').textContent.endsWith(', 2x, paused'),
                               null, { timeout: timeoutMs });

    // Played on as fast as it goes, from the start, past its last key to the game's wait for
    // one, and stopped there with Esc: the trace of the run is the simulator's.
    await press(page, 'Home');
    await pausedAt(page, 0);
    for (let k = 0; k < 3; k += 1) await press(page, ']');
    await page.getByRole('button', { name: 'Play', exact: true }).click();
    await page.waitForFunction(() => {
      const words = document.getElementById('watch-where').textContent;
      return words === 'watching 0:37.39 of 0:37.39, max, paused';
    }, null, { timeout: timeoutMs });
    await press(page, 'Escape');
    const endedLine = page.locator('#ended');
    await endedLine.waitFor({ state: 'visible', timeout: timeoutMs });
    assert.equal(await endedLine.getAttribute('data-exit-status'), '1');
    assert.equal(await page.locator('#watch').isVisible(), false, 'the timeline went with the replay');
    const traced = join(suite.work, 'watched.jsonl');
    assert.match(simulateText(suite.work, watched, '--trace', traced), /^end: waiting for a key at \d+ ms$/);
    const trace = await page.evaluate(() => QuorbinexPage.trace());
    writeFileSync(join(suite.work, 'page.jsonl'), trace);
    assert.ok(trace === readFileSync(traced, 'utf8'), `the watched replay's trace and the simulator's differ (${suite.work})`);
    assert.deepEqual(errors, []);
    await page.context().close();
  });

  it('lands a finger\'s tap on the timeline where the simulator\'s picture is', async () => {
    const { page, errors } = await openPage(suite.browser, phone);
    await page.goto(`${suite.site.url}${replayAddress(watched)}`);
    const timeline = page.locator('#timeline');
    await page.locator('#watch').waitFor({ state: 'visible', timeout: timeoutMs });
    // Paused, as the player sees it before the tap: Pause is a key the game takes at a wait, the
    // timeline's moment is asked for apart, and a tap a few milliseconds after Pause was seen
    // answered first under load, the replay standing a frame past the moment.
    await page.locator('#watch-pause').tap();
    await page.waitForFunction(() => document.getElementById('watch-where').textContent.endsWith(', paused'),
                               null, { timeout: timeoutMs });
    const box = await timeline.boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await page.waitForFunction((half) => Math.abs(Number(document.getElementById('timeline').value) - half) < 1000,
                               watchedLength / 2);
    const tapped = await timelineValue(page);
    await pausedAt(page, tapped);
    assert.equal(await pictureDiffers(page, simulatorShot(suite.work, watched, tapped)), null, `tapped at ${tapped} ms`);
    assert.deepEqual(errors, []);
    await page.context().close();
  });

  it('takes the game over with "Play from here": the replay saved plays in the simulator to the page\'s end', async () => {
    const { page, errors } = await openPage(suite.browser);
    await page.goto(`${suite.site.url}${replayAddress(credits)}&trace`);
    await page.locator('#watch').waitFor({ state: 'visible', timeout: timeoutMs });
    await pause(page);
    // The menu with CREDITS chosen, after the lost game: the player goes to EXIT instead.
    await page.locator('#timeline').fill('13700');
    await pausedAt(page, 13700);
    await page.getByRole('button', { name: 'Play from here', exact: true }).click();
    await page.locator('#watch').waitFor({ state: 'hidden', timeout: timeoutMs });
    await page.waitForFunction(() => document.getElementById('screen-words').textContent === 'Playing from here.');
    await waitForColours(page, selectionFrame(1, colours.cyan), timeoutMs);
    await press(page, 'ArrowDown');
    await waitForColours(page, selectionFrame(2, colours.cyan), timeoutMs);
    await press(page, 'Enter');
    const endedLine = page.locator('#ended');
    await endedLine.waitFor({ state: 'visible', timeout: timeoutMs });

    const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#ended .save-replay').click()]);
    const file = join(suite.work, 'taken.txt');
    await download.saveAs(file);
    const saved = readFileSync(file, 'utf8');
    const end = saved.match(/\n# end: (exit 1 at (\d+) ms)\n$/);
    assert.ok(end && Number(end[2]) > 13700, saved);
    // The replay's keys up to the moment, the player's after it.
    assert.match(saved, /\nepoch:1700000000\n/);
    assert.match(saved, /\+6000 enter\n\+7500 down\n/);
    const traced = join(suite.work, 'taken.jsonl');
    const simulated = execFileSync(process.env.QUORBINEX_SIM, ['--keys-file', file, '--trace', traced], { encoding: 'utf8' });
    assert.equal(simulated.trim().split('\n').at(-1), `end: ${end[1]}`);
    const trace = await page.evaluate(() => QuorbinexPage.trace());
    assert.ok(trace === readFileSync(traced, 'utf8'), 'the page\'s trace and the simulator\'s of its replay differ');
    assert.deepEqual(errors, []);
    await page.context().close();
  });

  it('leaves the game\'s memory as it was after two hundred seeks back', async () => {
    const { page, errors } = await openPage(suite.browser);
    await page.goto(`${suite.site.url}${replayAddress(watched)}`);
    await page.locator('#watch').waitFor({ state: 'visible', timeout: timeoutMs });
    await pause(page);
    const seekTo = async (ms) => {
      await page.locator('#timeline').fill(String(ms));
      await pausedAt(page, ms);
    };
    // Back 50 ms at a time, each a run from power-on.
    await seekTo(16100);
    await seekTo(16050);
    const inUse = () => page.evaluate(() => ({ heap: QuorbinexPage.heapInUse(), memory: Module.HEAPU8.length }));
    const before = await inUse();
    for (let k = 1; k <= 200; k += 1) await seekTo(16050 - 50 * k);
    const after = await inUse();
    // Less than a byte a run: whatever leaked with each run's abandoned stack would cost at
    // least a block; a string that once grew its room may cost a few bytes once.
    assert.equal(after.memory, before.memory, 'the game\'s memory grew');
    assert.ok(after.heap - before.heap < 200, `the heap in use went from ${before.heap} to ${after.heap} bytes`);
    assert.equal(await pictureDiffers(page, simulatorShot(suite.work, watched, 6050)), null, 'the last seek');
    assert.deepEqual(errors, []);
    await page.context().close();
  });
});
