// Long sessions on the web page: a flood of keys that takes the replay past 2 MB, in the memory
// the game started with, then a game played and the replay saved and played by the simulator;
// and a replay of a few MB watched to its end.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'node:test';

import {
  browserSuite, colours, openAtMenu, openPage, press, selectionFrame, skipUnlessReady, waitForColours,
} from './browser.mjs';

skipUnlessReady({ needsSimulator: true });

const menuTimeoutMs = 30000;
const megabyte = 1024 * 1024;

async function saveReplay(page, path) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#save-replay').click()]);
  await download.saveAs(path);
  return readFileSync(path);
}

describe('long sessions on the page', () => {
  const suite = browserSuite('quorbinex-long-');

  it('takes a flood of keys past 2 MB of replay in the memory it started with, and plays on', async () => {
    const { page, errors } = await openPage(suite.browser);
    await openAtMenu(page, suite.site.url);
    const memory = () => page.evaluate(() => Module.HEAPU8.length);
    const startedWith = await memory();

    // '#' and Space, which the menu only draws itself again for, are the replay's longest
    // tokens (code:35 and space). Each flood waits for the menu to have taken the last.
    for (let k = 0; k < 16; k += 1) {
      await page.evaluate(() => {
        for (let key = 0; key < 20000; key += 1) QuorbinexPage.typeKey(key % 2 ? '#' : ' ');
      });
    }
    await press(page, 'Enter');  // START
    await waitForColours(page, [[0, 0, colours.blue]], menuTimeoutMs);
    const path = join(suite.work, 'flood.txt');
    const replay = await saveReplay(page, path);
    assert.ok(replay.length > 2 * megabyte, `a replay of ${replay.length} bytes`);
    assert.equal(await memory(), startedWith, 'the game\'s memory grew');
    const simulated = execFileSync(process.env.QUORBINEX_SIM, ['--keys-file', path], { encoding: 'utf8' });
    assert.match(simulated.trim().split('\n').at(-1), /^end: (waiting for a key|exit 1) at \d+ ms$/);
    await press(page, 'Escape');
    await waitForColours(page, selectionFrame(0, colours.cyan), menuTimeoutMs);
    assert.deepEqual(errors, []);
    await page.context().close();
  });

  it('watches a replay of a few MB to its end, and saves it as it came', async () => {
    // START, the box down twice, Esc, and EXIT, after twenty thousand keys the menu takes
    // during the loading screen and lines of comment.
    const keys = '+0 code:35\n'.repeat(20000);
    const comments = `# ${'-'.repeat(60)}\n`.repeat(50000);
    const text = `epoch:1766000000\n${keys}${comments}+5400 enter\n+300 down*2\n+200 esc down down enter\n`;
    const { page, errors } = await openPage(suite.browser);
    await page.route('**/large.txt', (route) => route.fulfill({ body: text, contentType: 'text/plain' }));
    await page.goto(`${suite.site.url}?replay=large.txt`);
    // End: at full speed to its end, where it chooses EXIT.
    await page.locator('#watch').waitFor({ state: 'visible', timeout: 2 * menuTimeoutMs });
    await press(page, 'End');
    const endedLine = page.locator('#ended');
    await endedLine.waitFor({ state: 'visible', timeout: 2 * menuTimeoutMs });
    assert.equal(await endedLine.getAttribute('data-exit-status'), '1');
    await waitForColours(page, [...selectionFrame(2, colours.cyan), ...selectionFrame(0, colours.darkGrey)], 5000);
    const saved = await saveReplay(page, join(suite.work, 'large.txt'));
    assert.ok(saved.length > 3 * megabyte && saved.equals(Buffer.from(text)), `saved ${saved.length} bytes`);
    assert.deepEqual(errors, []);
    await page.context().close();
  });
});
