// Save video on the page, against the simulator: the video of a watched replay plays in the
// browser for as long as the simulator's run of it lasts, its frame at a moment the simulator's
// --shot then, its tones --wav's; Cancel stops it with no download and no file left in the site's storage, the
// watched game keeping real time meanwhile; a browser without WebCodecs gets the sentence that
// names the simulator, a replay of no moment yet the one that says so; offline, a page the
// service worker serves makes one once it has made one online (it keeps Save video's files then).
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'node:test';

import {
  browserSuite, hex, openPage, replayAddress, simulateText, simulatorShot, skipUnlessReady,
} from './browser.mjs';

skipUnlessReady({ needsSimulator: true });

const timeoutMs = 60000;

// The loading screen, whose bar grows, then the menu, Enter and Down on it.
const short = 'epoch:1700000000\n@5600 enter\n@6400 down\n';
const shortLength = 6400;
// START; the ball is missed; CREDITS from 16.5 s, which go on to 37.39 s; 45 s of video, which
// takes seconds to make.
const credits = 'epoch:1700000000\n@6000 enter\n@13500 down\n@14000 enter\n@16000 space\n@16500 down\n@45000 down\n';
const creditsFrom = 17000;

// The video in `bytes` decoded by the page's own <video>: its duration in seconds, its picture
// at `seconds`, 0xRRGGBB for each of the game's pixels (the centre of its 2 by 2), and its sound
// as the page's audio decodes it.
async function decoded(page, bytes, type, seconds) {
  return page.evaluate(async ({ data, kind, at }) => {
    const video = document.createElement('video');
    video.muted = true;
    video.src = URL.createObjectURL(new Blob([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))], { type: kind }));
    await new Promise((ready, failed) => {
      video.onloadeddata = ready;
      video.onerror = () => failed(new Error(`the video cannot be played: ${video.error?.message}`));
    });
    // A WebM written as it goes may have its duration in its cues only, which a seek to the end finds.
    if (!Number.isFinite(video.duration)) {
      video.currentTime = 1e9;
      await new Promise((seeked) => { video.onseeked = seeked; });
    }
    const duration = video.duration;
    video.currentTime = at;
    await new Promise((seeked) => { video.onseeked = seeked; });
    const canvas = Object.assign(document.createElement('canvas'), { width: video.videoWidth, height: video.videoHeight });
    const context = canvas.getContext('2d');
    context.drawImage(video, 0, 0);
    const { data: rgba } = context.getImageData(0, 0, canvas.width, canvas.height);
    const scale = canvas.width / 640;
    const picture = [];
    for (let y = 0; y < 480; y += 1) {
      for (let x = 0; x < 640; x += 1) {
        const k = 4 * ((y * scale + scale / 2) * canvas.width + x * scale + scale / 2);
        picture.push((rgba[k] << 16) | (rgba[k + 1] << 8) | rgba[k + 2]);
      }
    }
    const heard = new OfflineAudioContext({ numberOfChannels: 1, length: 1, sampleRate: 48000 });
    const sound = await heard.decodeAudioData(await (await fetch(video.src)).arrayBuffer());
    return { duration, width: canvas.width, height: canvas.height, picture, rate: sound.sampleRate,
             samples: Array.from(sound.getChannelData(0)) };
  }, { data: bytes.toString('base64'), kind: type, at: seconds });
}

// The pixels of `seen` that a lossy coding moved from `expected` by more than it moves a colour.
function unlike(seen, expected) {
  const far = (a, b, shift) => Math.abs(((a >> shift) & 0xff) - ((b >> shift) & 0xff)) > 48;
  const off = [];
  seen.forEach((colour, k) => {
    if ([0, 8, 16].some((shift) => far(colour, expected[k], shift))) off.push(k);
  });
  return off;
}

// Where `samples` (-1 to 1, at `rate`) sound, as [from, to] in ms, in windows of 5 ms, and how
// often the wave crosses zero in the first of them: the tones' times and pitch.
function tones(samples, rate) {
  const window = Math.round(rate / 200);
  const sounding = [];
  let from = null;
  for (let k = 0; k <= samples.length; k += window) {
    let energy = 0;
    for (let i = k; i < Math.min(k + window, samples.length); i += 1) energy += samples[i] ** 2;
    const loud = Math.sqrt(energy / window) > 0.05;
    if (loud && from === null) from = k;
    if (!loud && from !== null) {
      sounding.push([(from * 1000) / rate, (k * 1000) / rate]);
      from = null;
    }
  }
  let crossings = 0;
  if (sounding.length > 0) {
    const [start, end] = sounding[0].map((ms) => Math.round((ms * rate) / 1000));
    for (let i = start + 1; i < end; i += 1) if ((samples[i] >= 0) !== (samples[i - 1] >= 0)) crossings += 1;
  }
  return { sounding, crossings };
}

// A 16-bit mono WAV (the simulator's --wav) as samples from -1 to 1, and its rate.
function wavSamples(path) {
  const file = readFileSync(path);
  const chunks = {};
  for (let at = 12; at + 8 <= file.length; at += 8 + file.readUInt32LE(at + 4)) {
    chunks[file.toString('latin1', at, at + 4)] = file.subarray(at + 8, at + 8 + file.readUInt32LE(at + 4));
  }
  const rate = chunks['fmt '].readUInt32LE(4);
  const data = chunks.data;
  return { rate, samples: Array.from({ length: data.length / 2 }, (_, k) => data.readInt16LE(2 * k) / 32768) };
}

async function watch(suite, replay) {
  const { page, errors } = await openPage(suite.browser);
  await page.goto(`${suite.site.url}${replayAddress(replay)}`);
  await page.locator('#watch').waitFor({ state: 'visible', timeout: timeoutMs });
  return { page, errors };
}

// The watched replay's moment, in ms, as its timeline holds it, and the page's clock then.
const moment = (page) => page.evaluate(() => ({ game: Number(document.getElementById('timeline').value), real: performance.now() }));

describe('Save video on the page', () => {
  const suite = browserSuite('quorbinex-video-');

  it('makes a video that plays for the simulator\'s run, each frame its picture, its sound the simulator\'s', async () => {
    const { page, errors } = await watch(suite, short);
    const downloaded = page.waitForEvent('download', { timeout: timeoutMs });
    await page.click('#save-video');
    const download = await downloaded;
    const name = download.suggestedFilename();
    assert.match(name, /^quorbinex-video\.(webm|mp4)$/);
    const bytes = readFileSync(await download.path());
    // The simulator's run of the same replay, to the moment its keys end.
    const wav = join(suite.work, 'short.wav');
    const end = simulateText(suite.work, short, '--until', String(shortLength), '--wav', wav);
    const endMs = Number(end.match(/ at (\d+) ms$/)?.[1]);
    assert.ok(endMs > 0, end);
    // Mid-frame, in the loading screen's growing bar.
    const at = 4505;
    const video = await decoded(page, bytes, name.endsWith('.mp4') ? 'video/mp4' : 'video/webm', at / 1000);
    assert.deepEqual([video.width, video.height], [1280, 960]);
    // The sound's last packet may reach a little past the picture's last frame.
    assert.ok(Math.abs(video.duration - endMs / 1000) <= 0.03, `${video.duration} s, the run ${endMs} ms`);
    const expected = simulatorShot(suite.work, short, at);
    const off = unlike(video.picture, expected);
    if (off.length >= 100) {
      const k = off[0];
      assert.fail(`${off.length} pixels unlike the simulator's at ${at} ms, the first `
        + `(${k % 640},${Math.floor(k / 640)}) ${hex(video.picture[k])} not ${hex(expected[k])}`);
    }
    // And unlike the picture a little earlier, which the check above would not tell apart otherwise.
    assert.ok(unlike(video.picture, simulatorShot(suite.work, short, at - 300)).length >= 100, 'the video is of another moment');
    // Menu's Enter beeps: the sound has the simulator's tones at their times and pitch.
    const heard = tones(video.samples, video.rate);
    const expectedTones = (({ samples, rate }) => tones(samples, rate))(wavSamples(wav));
    assert.ok(expectedTones.sounding.length > 0, 'the replay makes no sound');
    assert.equal(heard.sounding.length, expectedTones.sounding.length, JSON.stringify(heard.sounding));
    heard.sounding.flat().forEach((ms, k) => assert.ok(Math.abs(ms - expectedTones.sounding.flat()[k]) <= 5,
      `the sound at ${JSON.stringify(heard.sounding)} ms, the simulator's at ${JSON.stringify(expectedTones.sounding)}`));
    assert.ok(Math.abs(heard.crossings - expectedTones.crossings) <= 1, `${heard.crossings} crossings, not ${expectedTones.crossings}`);
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('stops at Cancel with no download, the watched game keeping real time throughout', async () => {
    const { page, errors } = await watch(suite, credits);
    // Into the credits at once, whose clock moves while they go on.
    await page.locator('#timeline').evaluate((timeline, ms) => {
      timeline.value = String(ms);
      timeline.dispatchEvent(new Event('input'));
    }, creditsFrom);
    await page.waitForFunction((ms) => Number(document.getElementById('timeline').value) > ms, creditsFrom,
                               { timeout: timeoutMs });
    let downloads = 0;
    page.on('download', () => { downloads += 1; });
    const workerStarted = page.waitForEvent('worker', { timeout: timeoutMs });
    await page.click('#save-video');
    const worker = await workerStarted;
    const stored = () => page.evaluate(async () => {
      const names = [];
      for await (const name of (await navigator.storage.getDirectory()).keys()) names.push(name);
      return names;
    });
    await page.waitForFunction(() => document.getElementById('video-progress')?.value > 0, null, { timeout: timeoutMs });
    // The video goes to a file of the site's storage as it is made (and a file beside, the browser's).
    assert.equal((await stored()).filter((name) => /^quorbinex-video-\d+$/.test(name)).length, 1);
    const before = await moment(page);
    await page.waitForFunction(() => document.getElementById('video-progress').value > 0.2, null, { timeout: timeoutMs });
    const after = await moment(page);
    // Within 5 % (and 200 ms): on two cores the browser's encoder shares them with the watched
    // game, which then loses a few of its frames' waits (290 ms in 9.5 s, measured); made on the
    // game's own thread, the video would stop the game for as long as it takes.
    const drift = after.game - before.game - (after.real - before.real);
    assert.ok(Math.abs(drift) < Math.max(200, 0.05 * (after.real - before.real)),
              `the game's clock moved ${after.game - before.game} ms in ${Math.round(after.real - before.real)} ms`);
    const closed = new Promise((gone) => worker.on('close', gone));
    await page.click('#video-cancel');
    await closed;
    assert.equal(await page.locator('#video').isHidden(), true);
    // The file it was writing in the site's storage goes too.
    await page.waitForFunction(async () => {
      for await (const name of (await navigator.storage.getDirectory()).keys()) {
        if (name.startsWith('quorbinex-video-')) return false;
      }
      return true;
    }, null, { timeout: timeoutMs, polling: 100 });
    await page.waitForFunction((then) => Number(document.getElementById('timeline').value) > then + 500, after.game,
                               { timeout: timeoutMs });
    assert.equal(downloads, 0);
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('makes one offline once a page the service worker serves has made one', async () => {
    const context = await suite.browser.newContext();
    const page = await context.newPage();
    const address = `${suite.site.url}${replayAddress('epoch:1700000000\n@1500\n')}`;
    const madeOne = async () => {
      await page.locator('#watch').waitFor({ state: 'visible', timeout: timeoutMs });
      const downloaded = page.waitForEvent('download', { timeout: timeoutMs });
      await page.click('#save-video');
      return (await downloaded).suggestedFilename();
    };
    await page.goto(address);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: timeoutMs });
    await madeOne();
    await context.setOffline(true);
    await page.reload();
    assert.match(await madeOne(), /^quorbinex-video\./);
    await context.close();
  });

  it('says in a sentence why it makes none: no WebCodecs, nothing played yet', async () => {
    const cases = [
      {
        name: 'no WebCodecs', query: '', before: () => { delete globalThis.VideoEncoder; },
        sentence: /^This browser cannot make videos .*quorbinex-sim --keys-file .* --video game\.mp4\.$/,
      },
      {
        name: 'a replay that comes to no moment', query: replayAddress('epoch:1700000000\n'), before: () => {},
        sentence: /^There is nothing to make a video of yet/,
      },
    ];
    for (const c of cases) {
      const { page, errors } = await openPage(suite.browser);
      let downloads = 0;
      page.on('download', () => { downloads += 1; });
      await page.addInitScript(c.before);
      await page.goto(`${suite.site.url}${c.query}`);
      await page.waitForFunction(() => globalThis.Module?.calledRun, null, { timeout: timeoutMs });
      await page.click('#save-video');
      const words = page.locator('#video-words');
      await page.waitForFunction(() => document.getElementById('video-cancel')?.hidden, null, { timeout: timeoutMs });
      assert.match(await words.innerText(), c.sentence, c.name);
      assert.equal(downloads, 0, c.name);
      assert.deepEqual(errors, [], c.name);
      await page.close();
    }
  });
});
