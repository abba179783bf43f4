// A game played live on the web page, typed by Playwright at real times after a loading screen
// gone through at full speed with a key in it and taken over (a flood, the box moving, the
// overlay, pause, Esc, a game lost, an arrow ending the game over screen, CREDITS, EXIT), traced
// (?trace), saved with the page's "Save replay" link and replayed by the simulator: its trace is
// the page's, byte for byte. A replay saved in the middle of the game is one too. Then replays
// watched on the page: given by ?replay=URL, dropped on it (asking first during a live game),
// stopped by Esc, Play again playing, and bad ones (a bad token, empty, bytes that are no text,
// past the bound, a server that never answers) refused with what the simulator says, and after
// any replay that cannot be watched, one control that plays a new game.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { describe, it } from 'node:test';

import {
  browserSuite, colours, openPage, press, replayAddress, selectionFrame, simulate, siteDir, skipUnlessReady,
  waitForColours,
} from './browser.mjs';

skipUnlessReady({ needsSimulator: true });

const menuTimeoutMs = 30000;
const gameOverTimeoutMs = 60000;
const sleep = (ms) => new Promise((later) => setTimeout(later, ms));

async function saveReplay(page, link, path) {
  const [download] = await Promise.all([page.waitForEvent('download'), link.click()]);
  await download.saveAs(path);
  return readFileSync(path, 'utf8');
}

describe('the page\'s replays', () => {
  const suite = browserSuite('quorbinex-replay-');

  it('a game played live and the simulator\'s replay of it trace the same', async () => {
    const { page, errors } = await openPage(suite.browser);
    const context = page.context();
    // The loading screen, with a key typed during it, from a replay gone through at full speed
    // (End) and taken over (Enter) at the menu.
    await page.goto(`${suite.site.url}${replayAddress('+1000 a\n+4400\n')}&trace`);
    await page.locator('#watch').waitFor({ state: 'visible', timeout: menuTimeoutMs });
    await press(page, 'End');
    await waitForColours(page, selectionFrame(0, colours.cyan), menuTimeoutMs);
    await press(page, 'Enter');
    await page.locator('#watch').waitFor({ state: 'hidden', timeout: menuTimeoutMs });
    await press(page, 'ArrowDown');
    await press(page, 'ArrowUp');
    await press(page, 'Enter');                      // START
    await sleep(500);
    for (let k = 0; k < 6; k += 1) page.keyboard.press('ArrowUp');   // the box up, not waiting
    for (let k = 0; k < 40; k += 1) page.keyboard.press('x');        // a flood play ignores
    await sleep(300);
    await press(page, 'd');                          // the overlay on
    await sleep(500);
    await press(page, 'd');                          // and off

    // Saved in the middle of the game: a replay of the game so far.
    const middle = await saveReplay(page, page.locator('#save-replay'), join(suite.work, 'middle.txt'));
    assert.match(middle, /^# QUORBINEX replay, recorded by the QUORBINEX page /);
    assert.match(simulate(join(suite.work, 'middle.txt')), /^end: (waiting for a key|exit 1) at \d+ ms$/);

    await press(page, 'p');                          // pause
    await sleep(500);
    await press(page, ' ');                          // play on
    await sleep(300);
    await press(page, 'Escape');                     // the menu
    await sleep(500);
    await press(page, 'Enter');                      // START: the first ball comes back, the second not
    await waitForColours(page, [[320, 220, colours.lightGrey]], gameOverTimeoutMs);
    // The arrow's 0 ends the game over screen, its second code moves the menu to CREDITS.
    await press(page, 'ArrowDown');
    await press(page, 'Enter');
    await sleep(1000);
    await press(page, ' ');                          // the credits end
    await press(page, 'ArrowDown');
    await press(page, 'Enter');                      // EXIT
    const endedLine = page.locator('#ended');
    await endedLine.waitFor({ state: 'visible', timeout: menuTimeoutMs });
    assert.equal(await endedLine.getAttribute('data-exit-status'), '1');

    const replay = await saveReplay(page, page.locator('#ended .save-replay'), join(suite.work, 'replay.txt'));
    const end = replay.match(/\n# end: (exit 1 at \d+ ms)\n$/);
    assert.ok(end, replay);
    const replayed = join(suite.work, 'sim.jsonl');
    assert.equal(simulate(join(suite.work, 'replay.txt'), '--trace', replayed), `end: ${end[1]}`);
    const live = await page.evaluate(() => QuorbinexPage.trace());
    for (const call of ['"GAME OVER"', '"PAUSED"', '"debugging mode "', '"...zorvik"', '"op":"exit"']) {
      assert.ok(live.includes(call), `the live trace has no ${call}`);
    }
    assert.ok(live.length > 1e6, `a trace of ${live.length} bytes only`);
    assert.ok(live === readFileSync(replayed, 'utf8'), 'the live trace and the replay\'s differ');
    assert.ok(replay.startsWith(middle.slice(0, middle.lastIndexOf('\n', middle.length - 2) + 1)),
              'the replay at the end goes on from the one saved in the middle');
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('keys of one\'s own, chosen in the panel, play and are recorded as the default keys', async () => {
    const { page, errors } = await openPage(suite.browser);
    const context = page.context();
    await page.goto(suite.site.url);
    await page.locator('#show-key-settings').click();
    for (const [use, key] of [['up', 'w'], ['down', 's'], ['enter', ' ']]) {
      await page.locator(`#key-settings button[data-use="${use}"]`).click();
      await press(page, key);
    }
    assert.deepEqual(JSON.parse(await page.evaluate(() => localStorage.getItem('quorbinex-own-keys'))),
                     { up: ['w'], down: ['s'], enter: [' '] });
    assert.match(await page.locator('#key-settings').innerText(), /Enter\s+Enter\s+Space ✕/);

    // Kept in the browser for the next visit, where they play.
    await page.reload();
    await page.locator('#screen').focus();
    await waitForColours(page, selectionFrame(0, colours.cyan), menuTimeoutMs);
    // Up to CREDITS, a key of no use, down by the default key (EXIT), by the own key past it
    // (CREDITS), by the own key again (EXIT), and the own Enter.
    for (const key of ['w', 'a', 'ArrowDown', 's', 's', ' ']) await press(page, key);
    const endedLine = page.locator('#ended');
    await endedLine.waitFor({ state: 'visible', timeout: menuTimeoutMs });
    const replay = await saveReplay(page, page.locator('#ended .save-replay'), join(suite.work, 'own.txt'));
    const presses = replay.split('\n').filter((line) => line.startsWith('+'))
      .flatMap((line) => line.split(/\s+/).slice(1))
      .flatMap((token) => Array(Number(token.split('*')[1] ?? 1)).fill(token.split('*')[0]));
    assert.deepEqual(presses, ['up', 'a', 'down', 'down', 'down', 'enter']);
    const end = replay.match(/\n# end: (exit 1 at \d+ ms)\n$/);
    assert.ok(end, replay);
    assert.equal(simulate(join(suite.work, 'own.txt')), `end: ${end[1]}`);
    assert.deepEqual(errors, []);
    await context.close();
  });

  // START, the box down twice, Esc, and EXIT: the page ends with EXIT selected.
  const shortReplay = 'epoch:1766000000\n+5400 enter\n+300 down*2\n+200 esc down down enter\n';

  async function pageWith(replays) {
    const { page, errors } = await openPage(suite.browser);
    for (const [name, body] of Object.entries(replays)) {
      await page.route(`**/${name}`, (route) => route.fulfill({ body, contentType: 'text/plain' }));
    }
    return { page, errors };
  }

  it('plays a replay given by ?replay=URL or dropped on the page', async () => {
    const { page, errors } = await pageWith({ 'short.txt': shortReplay });
    const endedLine = page.locator('#ended');

    // End: at full speed to its end, where it chooses EXIT.
    await page.goto(`${suite.site.url}?replay=short.txt`);
    await page.locator('#watch').waitFor({ state: 'visible', timeout: menuTimeoutMs });
    await press(page, 'End');
    await endedLine.waitFor({ state: 'visible', timeout: menuTimeoutMs });
    assert.equal(await endedLine.getAttribute('data-exit-status'), '1');
    await waitForColours(page, [...selectionFrame(2, colours.cyan), ...selectionFrame(0, colours.darkGrey)], 5000);

    // Play again plays, not watches again.
    await page.locator('#play-again').click();
    await page.waitForURL(suite.site.url);
    await waitForColours(page, selectionFrame(0, colours.cyan), menuTimeoutMs);
    assert.equal(await page.locator('#notice').innerText(), 'Sound starts at your first key, click or tap.');
    assert.equal(await endedLine.isVisible(), false);

    // Dropped during a live game: the page asks first; kept, the game plays on, and given up, the
    // page starts again with the replay.
    const drop = () => page.evaluate((text) => {
      const data = new DataTransfer();
      data.items.add(new File([text], 'dropped.txt', { type: 'text/plain' }));
      window.dispatchEvent(new DragEvent('drop', { dataTransfer: data, cancelable: true }));
    }, shortReplay);
    const asked = [];
    page.once('dialog', (dialog) => {
      asked.push(dialog.message());
      dialog.dismiss();
    });
    await drop();
    await press(page, 'ArrowDown');
    await waitForColours(page, selectionFrame(1, colours.cyan), 5000);
    assert.match(asked.join(), /game you are playing ends/);
    page.once('dialog', (dialog) => dialog.accept());
    await drop();
    await page.waitForURL(suite.site.url);
    await page.locator('#watch').waitFor({ state: 'visible', timeout: menuTimeoutMs });
    await press(page, 'End');
    await endedLine.waitFor({ state: 'visible', timeout: menuTimeoutMs });
    assert.equal(await endedLine.getAttribute('data-exit-status'), '1');

    assert.deepEqual(errors, []);
    await page.context().close();
  });

  it('a replay watched past a lost game and the credits makes the simulator\'s calls', async () => {
    // START; the ball is missed and the game over screen waits from 12.9 s; Down ends it and
    // moves the menu to CREDITS, which read the clock and seed the generator from it; a key ends
    // the credits; Down, Enter: EXIT.
    const credits = 'epoch:1700000000\n@6000 enter\n@13500 down\n@14000 enter\n@16000 space\n@16500 down\n@17000 enter\n';
    const { page, errors } = await pageWith({ 'credits.txt': credits });
    await page.goto(`${suite.site.url}?replay=credits.txt&trace`);
    // As fast as the machine allows: the calls are the same at every speed.
    await page.locator('#watch').waitFor({ state: 'visible', timeout: menuTimeoutMs });
    for (let k = 0; k < 4; k += 1) await press(page, ']');
    await page.waitForFunction(() => document.getElementById('watch-speed').textContent === 'max');
    const endedLine = page.locator('#ended');
    await endedLine.waitFor({ state: 'visible', timeout: menuTimeoutMs + 60000 });
    assert.equal(await endedLine.getAttribute('data-exit-status'), '1');

    const file = join(suite.work, 'credits.txt');
    writeFileSync(file, credits);
    const simulated = join(suite.work, 'credits.jsonl');
    assert.equal(simulate(file, '--trace', simulated), 'end: exit 1 at 37392 ms');
    const trace = readFileSync(simulated, 'utf8');
    for (const call of ['"GAME OVER"', '{"t":14000,"op":"time","args":[0],"ret":1700000014}', '"op":"srand"',
      '"...zorvik"', '"op":"exit"']) {
      assert.ok(trace.includes(call), `the simulator's trace has no ${call}`);
    }
    const watched = await page.evaluate(() => QuorbinexPage.trace());
    assert.ok(watched === trace, 'the watched replay\'s trace and the simulator\'s differ');
    assert.deepEqual(errors, []);
    await page.context().close();
  });

  it('stops watching at Esc, as EXIT would end the game', async () => {
    // A page of its own: the page's service worker, once there, fetches past the test's routes.
    const { page, errors } = await pageWith({ 'long.txt': '+600000 enter\n' });
    await page.goto(`${suite.site.url}?replay=long.txt`);
    await waitForColours(page, [[109, 289, colours.cyan]], menuTimeoutMs);  // the loading screen's bar
    await press(page, 'Escape');
    const endedLine = page.locator('#ended');
    await endedLine.waitFor({ state: 'visible', timeout: 5000 });
    assert.equal(await endedLine.getAttribute('data-exit-status'), '1');
    assert.deepEqual(errors, []);
    await page.context().close();
  });

  it('refuses what the simulator refuses, saying what it says', async () => {
    const cases = [
      ['bad.txt', '+5400 enter\n+1x down\n', "bad time in key script token '+1x' (line 2)"],
      ['empty.txt', '', 'the file is empty (line 1)'],
      // Bytes that are no text are shown as bytes, as they are.
      ['binary.bin', Buffer.from([0x7f, 0x45, 0x4c, 0x46, 0xff, 0x00]), "'\\x7fELF\\xff\\x00' (line 1)"],
      ['long.txt', Buffer.alloc(64 * 1024 * 1024 + 10, 0x20), 'longer than 64 MiB'],
      // Cut inside a token, which would read as another ('d', the overlay, for 'down').
      ['cut.txt', '+5400 enter\n+20 d', 'the file ends inside line 2, which has no line break: it was cut short'],
    ];
    for (const [name, body, said] of cases) {
      const { page } = await pageWith({ [name]: body });
      await page.goto(`${suite.site.url}?replay=${name}`);
      const failed = page.locator('#failed');
      await failed.waitFor({ state: 'visible', timeout: menuTimeoutMs });
      const sentence = await failed.innerText();
      assert.ok(sentence.startsWith('The replay cannot be watched: ') && sentence.includes(said), `${name}: ${sentence}`);
      await page.context().close();
    }
    for (const [name, body, said] of cases) {
      const file = join(suite.work, name);
      writeFileSync(file, body);
      const refused = spawnSync(process.env.QUORBINEX_SIM, ['--keys-file', file], { encoding: 'utf8' });
      assert.ok(refused.status !== 0 && refused.stderr.includes(said), `the simulator on ${name}: ${refused.stderr}`);
    }
  });

  it('watches a recorded replay without its end line, saying it was cut short', async () => {
    const cut = '# QUORBINEX replay, recorded by quorbinex 1.0.0 on 2026-01-01 00:00:00 UTC\nepoch:1766000000\n' +
      '+600000 enter\n';
    const { page, errors } = await pageWith({ 'cut.txt': cut });
    await page.goto(`${suite.site.url}?replay=cut.txt`);
    await waitForColours(page, [[109, 289, colours.cyan]], menuTimeoutMs);
    assert.equal(await page.locator('#notice').innerText(), 'Watching: Space pauses, arrows seek, Enter plays from here. ' +
      'The replay has no "# end:" line: it was cut short after line 3, and plays as far as it goes.');
    assert.deepEqual(errors, []);
    await page.context().close();
  });

  it('offers one large control for a new game after a replay that cannot be watched', async () => {
    // A port nothing listens on: one just given up.
    const closedPort = await new Promise((found) => {
      const server = createServer().listen(0, '127.0.0.1', () => {
        const { port } = server.address();
        server.close(() => found(port));
      });
    });
    const png = readFileSync(join(siteDir, 'icon-192.png'));
    const cases = [
      // what is given, what the page says, how the control is pressed (or none, to look only),
      // and whether the page's last scripts come late, as on a slow network: the refusal, said
      // before they run, keeps the focus on its control.
      ['a 404', '?replay=missing.txt', 'The replay could not be loaded.', 'Enter', false],
      ['an unreachable host', `?replay=${encodeURIComponent(`http://127.0.0.1:${closedPort}/replay.txt`)}`,
        'The replay could not be loaded.', null, false],
      ['an unreachable host, the keyboard\'s script late', `?replay=${encodeURIComponent(`http://127.0.0.1:${closedPort}/replay.txt`)}`,
        'The replay could not be loaded.', 'Enter', true],
      ['a PNG', '?replay=icon.png', "unknown key in key script token '\\x89PNG", 'click', false],
      ['a bad token', '?replay=bad.txt', "bad time in key script token '+1x'", null, false],
    ];
    for (const [what, query, said, pressed, late] of cases) {
      const { page } = await pageWith({ 'icon.png': png, 'bad.txt': '+5400 enter\n+1x down\n' });
      if (late) {
        await page.route('**/keyboard.js', async (route) => {
          await new Promise((later) => setTimeout(later, 1500));
          await route.continue();
        });
      }
      await page.goto(`${suite.site.url}${query}`);
      const failed = page.locator('#failed');
      await failed.waitFor({ state: 'visible', timeout: menuTimeoutMs });
      assert.ok((await failed.innerText()).includes(said), `${what}: ${await failed.innerText()}`);
      const newGame = page.getByRole('link', { name: 'Play a new game', exact: true });
      const { width, height } = await newGame.boundingBox();
      assert.ok(width >= 44 && height >= 44, `${what}: the control is ${width} x ${height}`);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'play-again', `${what}: the focus`);
      if (pressed) {
        // A new game, live: the loading screen's bar, the sentence gone, the address without the
        // replay; from the keyboard, the keys reaching the game's menu.
        if (pressed === 'Enter') await press(page, 'Enter');
        else await newGame.click();
        await waitForColours(page, [[109, 289, colours.cyan]], menuTimeoutMs);
        assert.equal(await failed.isVisible(), false, what);
        assert.equal(new URL(page.url()).search, '', what);
        if (pressed === 'Enter') {
          await waitForColours(page, selectionFrame(0, colours.cyan), menuTimeoutMs);
          await press(page, 'ArrowDown');
          await waitForColours(page, selectionFrame(1, colours.cyan), menuTimeoutMs);
        }
      }
      await page.context().close();
    }
  });

  it('gives up on a replay whose server never answers, and says so', async () => {
    const { page } = await openPage(suite.browser);
    await page.route('**/silent.txt', () => {});
    await page.clock.install();
    await page.goto(`${suite.site.url}?replay=silent.txt`);
    await page.clock.runFor(31000);
    const failed = page.locator('#failed');
    await failed.waitFor({ state: 'visible', timeout: 5000 });
    assert.match(await failed.innerText(), /sent nothing for 30 seconds/);
    await page.context().close();
  });
});
