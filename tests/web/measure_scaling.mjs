// What drawing the picture large costs a slow processor: with the CPU slowed six times
// (DevTools' Emulation.setCPUThrottlingRate), the median period of play's frames and the share
// of one core the page's main thread takes during play, on a large and a medium desktop screen.
// Not a test: it prints what it measures and judges nothing.
//
//   node tests/web/measure_scaling.mjs [--runs N] [--rate R]
import {
  launchChromium, median, missingPrerequisite, openAtMenu, openPage, playFramePeriods, serveSite,
} from './browser.mjs';

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 ? Number(process.argv[at + 1]) : fallback;
}
const runs = option('--runs', 5);
const rate = option('--rate', 6);

const missing = missingPrerequisite();
if (missing) {
  console.error(`cannot measure: ${missing}`);
  process.exit(2);
}

const screens = [{ width: 1920, height: 1080 }, { width: 1280, height: 1024 }];
const playMs = 3000;

const site = await serveSite();
const browser = await launchChromium();
try {
  console.log(`## Play with the CPU slowed ${rate} times (${runs} runs of ${playMs / 1000} s each)\n`);
  console.log('| screen | picture (CSS px, canvas px) | median frame | main thread |');
  console.log('|---|---|---:|---:|');
  for (const viewport of screens) {
    const frames = [];
    const shares = [];
    let picture = '';
    for (let run = 0; run < runs; run += 1) {
      const { page } = await openPage(browser, { viewport });
      await openAtMenu(page, site.url, { quietly: true });
      const cdp = await page.context().newCDPSession(page);
      await cdp.send('Performance.enable');
      await cdp.send('Emulation.setCPUThrottlingRate', { rate });
      const busy = async () => (await cdp.send('Performance.getMetrics')).metrics
        .find((metric) => metric.name === 'TaskDuration').value;
      const startBusy = await busy();
      const start = performance.now();
      frames.push(median(await playFramePeriods(page, playMs)));
      const wall = (performance.now() - start) / 1000;
      shares.push((100 * (await busy() - startBusy)) / wall);
      picture = await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        const { width, height } = canvas.getBoundingClientRect();
        return `${width.toFixed(0)}x${height.toFixed(0)}, ${canvas.width}x${canvas.height}`;
      });
      await page.close();
    }
    const each = (values, unit) => values.map((value) => value.toFixed(unit === 'ms' ? 2 : 1)).join(', ');
    console.log(`| ${viewport.width}x${viewport.height} | ${picture} | ${median(frames).toFixed(2)} ms ` +
                `(${each(frames, 'ms')}) | ${median(shares).toFixed(1)} % (${each(shares, '%')}) |`);
  }
} finally {
  await browser.close();
  await site.close();
}
