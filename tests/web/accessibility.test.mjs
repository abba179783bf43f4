// The page as axe-core (the engine of the browsers' own accessibility audits) finds it, at a
// desktop window's size and on a phone, in play and after EXIT: no violation of WCAG 2.2's
// levels A and AA, nor of axe's best practices.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { describe, it } from 'node:test';

import {
  browserSuite, colours, openAtMenu, openPage, phone, skipUnlessReady, waitForColours,
} from './browser.mjs';

skipUnlessReady();

const axeScript = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const desktop = { viewport: { width: 1280, height: 800 } };
const rules = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'];
const timeoutMs = 10000;

// The moments audited, from the menu: each leaves the page where a player finds it.
const moments = {
  // Play's blue border along the screen's edges.
  async play(page) {
    await page.evaluate(() => QuorbinexPage.typeKey('Enter'));
    await waitForColours(page, [[0, 0, colours.blue], [639, 479, colours.blue]], timeoutMs);
  },
  async end(page) {
    for (const key of ['ArrowDown', 'ArrowDown', 'Enter']) await page.evaluate((name) => QuorbinexPage.typeKey(name), key);
    await page.locator('#ended').waitFor({ state: 'visible', timeout: timeoutMs });
  },
};

describe('the page\'s accessibility', { concurrency: 2 }, () => {
  const suite = browserSuite('quorbinex-accessibility-');

  async function audit(device, moment) {
    const { page, errors } = await openPage(suite.browser, device);
    await openAtMenu(page, suite.site.url, { quietly: true });
    await moments[moment](page);
    await page.addScriptTag({ path: axeScript });
    const results = await page.evaluate((tags) => axe.run(document, { runOnly: { type: 'tag', values: tags } }), rules);
    const told = results.violations.map(({ id, help, nodes }) =>
      `${id} (${help}): ${nodes.map(({ target, failureSummary }) => `${target.join(' ')}: ${failureSummary}`).join('; ')}`);
    assert.deepEqual(told, []);
    // The audit ran the best practices' rules and the standard's, and found what it looked at.
    const passed = results.passes.map(({ id }) => id);
    for (const rule of ['page-has-heading-one', 'landmark-one-main', 'html-has-lang', 'button-name', 'link-name']) {
      assert.ok(passed.includes(rule), `${rule} not among the rules passed: ${passed.join(', ')}`);
    }
    assert.deepEqual(errors, []);
    await page.close();
  }

  it('has no violation at a desktop window\'s size in play', () => audit(desktop, 'play'));
  it('has no violation at a desktop window\'s size after EXIT', () => audit(desktop, 'end'));
  it('has no violation on a phone in play', () => audit(phone, 'play'));
  it('has no violation on a phone after EXIT', () => audit(phone, 'end'));
});
