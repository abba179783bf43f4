// The game's pacing in the page on a phone-class processor (Chromium's CPU slowed four times):
// no wait of the loading screen or of play is cut short or dropped, none doubled. How close the
// figures come to their goals is measure.mjs's to print, not this test's to judge; the bounds
// here hold on a busy machine. Run alone (CTest's RUN_SERIAL) all the same.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  colours, launchChromium, loadingMs, median, openPage, playFramePeriods, selectionFrame,
  serveSite, skipUnlessReady, throttleCpu, waitForColours,
} from './browser.mjs';

skipUnlessReady();

test('with the processor slowed four times, the loading screen and play keep their waits', async () => {
  // The server keeps node running: it is closed even when the browser does not start.
  const site = await serveSite();
  let browser;
  try {
    browser = await launchChromium();
    const { page, errors } = await openPage(browser);
    await throttleCpu(page, 4);
    await page.goto(site.url);
    // 5.3 s of waits, none cut short; the drawing and a busy machine add a little. The browser
    // coarsens its clock to a tenth of a millisecond, with jitter: a millisecond is its doubt.
    const loading = await loadingMs(page);
    assert.ok(loading >= 5299 && loading < 5600, `the loading screen took ${loading.toFixed(1)} ms`);

    await waitForColours(page, selectionFrame(0, colours.cyan), 30000);
    const periods = await playFramePeriods(page, 3000);
    assert.ok(periods.length > 100, `only ${periods.length} frames in 3 s`);
    // delay(10), the drawing within it: a frame woken late is made up by a shorter one, so the
    // median stays near 10 ms, far from two waits, and from a wait cut short by a millisecond
    // (a busy machine's make-up frames took it to 9.90 ms).
    const period = median(periods);
    assert.ok(period >= 9.5 && period < 15, `the median frame took ${period.toFixed(2)} ms`);
    assert.deepEqual(errors, []);
  } finally {
    await browser?.close();
    await site.close();
  }
});
