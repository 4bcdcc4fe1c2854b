// The game in headless Chromium, played as a person plays it: it loads the page, clicks START,
// drags and holds the fire for 20 s, checks that the coins were earned and saved and that the
// console holds no error, plays on to the end or win panel, reloads the page and finds the stored
// progress, then starts again with a finger. Screenshots and figures go to CONVOY_SHOTS.
//
//   CONVOY_URL=http://127.0.0.1:PORT/ CONVOY_SHOTS=DIR node web/test/browser-test.mjs
// (scripts/web-test.sh sets it up, builds, serves and runs it.)
import { createRequire } from 'node:module';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const require = createRequire(import.meta.url);
const { chromium } = require(process.env.CONVOY_PLAYWRIGHT || 'playwright-core');

const url = process.env.CONVOY_URL;
const shots = process.env.CONVOY_SHOTS || 'web-shots';
const playSeconds = Number(process.env.CONVOY_PLAY_SECONDS || 20);
if (!url) {
  console.error('browser-test: set CONVOY_URL to the served page');
  process.exit(2);
}
mkdirSync(shots, { recursive: true });

// The page's size: a phone's portrait screen. The game draws its 9:16 picture inside it.
const viewport = { width: 540, height: 960 };
// Where a point of the game's 540 x 960 layout lands on the page, the picture letterboxed as the
// game does it.
function at(x, y) {
  const scale = Math.min(viewport.width / 540, viewport.height / 960);
  const left = (viewport.width - 540 * scale) / 2, top = (viewport.height - 960 * scale) / 2;
  return { x: left + x * scale, y: top + y * scale };
}
const startButton = at(270, 590);      // the panel's START (and RETRY / NEXT) button
const startButtonFace = at(140, 560);  // a point of its face beside the label
const coinCounter = { ...at(379, 22), width: 150, height: 44 };

const results = [];
function check(name, ok, detail = '') {
  results.push({ name, ok });
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
              '--autoplay-policy=user-gesture-required'];
// Chromium's sandbox cannot start as root; as anyone else it stays on.
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await chromium.launch({ executablePath: process.env.CONVOY_CHROMIUM || '/usr/bin/chromium',
                                        headless: true, args });
const figures = {};
try {
  const context = await browser.newContext({ viewport, hasTouch: true, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const errors = [], lines = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
    if (message.type() === 'log') lines.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(String(error)));

  // The page's own clock: from navigation to the first frames of the start panel.
  async function openGame() {
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.Module && window.Module.calledRun &&
                                     getComputedStyle(document.getElementById('loading')).display === 'none',
                               null, { timeout: 120000 });
    // Two frames drawn by the game after it started.
    return page.evaluate(() => new Promise((resolve) =>
      requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now())))));
  }
  const pixel = async (point) => {
    const png = await page.screenshot({ clip: { x: point.x, y: point.y, width: 1, height: 1 } });
    return page.evaluate(async (bytes) => {
      const bitmap = await createImageBitmap(new Blob([new Uint8Array(bytes)], { type: 'image/png' }));
      const c = new OffscreenCanvas(1, 1).getContext('2d');
      c.drawImage(bitmap, 0, 0);
      return Array.from(c.getImageData(0, 0, 1, 1).data.slice(0, 3));
    }, Array.from(png));
  };
  const isButtonFace = (rgb) => Math.abs(rgb[0] - 242) < 30 && Math.abs(rgb[1] - 158) < 30 && Math.abs(rgb[2] - 31) < 30;
  const storedSettings = () => page.evaluate(() => {
    const values = {};
    try {
      for (const line of FS.readFile('/convoy/settings.txt', { encoding: 'utf8' }).split('\n')) {
        const eq = line.indexOf('=');
        if (eq > 0) values[line.slice(0, eq)] = Number(line.slice(eq + 1));
      }
    } catch (e) { /* no file yet */ }
    return values;
  });
  const frameNumber = () => page.evaluate(() => Browser.mainLoop.currentFrameNumber);

  // A fresh profile: nothing stored yet.
  figures.startPanelMs = Math.round(await openGame());
  await sleep(1000);
  await page.screenshot({ path: join(shots, 'start-panel.png') });
  check('the start panel shows its START button', isButtonFace(await pixel(startButtonFace)));
  const before = await storedSettings();
  const counterBefore = await page.screenshot({ clip: coinCounter });

  // START, then aim and fire: the crosshair sweeps the road ahead of the car while held.
  await page.mouse.click(startButton.x, startButton.y);
  await sleep(500);
  check('START starts the stage', !isButtonFace(await pixel(startButtonFace)));
  const soundState = await page.evaluate(() => (window.AL && AL.currentCtx) ? AL.currentCtx.audioCtx.state : 'none');
  check('sound runs after the first click', soundState === 'running', soundState);

  const frames0 = await frameNumber();
  const t0 = Date.now();
  let aim = at(270, 520);
  await page.mouse.move(aim.x, aim.y);
  await page.mouse.down();
  let midShot = false;
  for (let step = 0; Date.now() - t0 < playSeconds * 1000; ++step) {
    const t = step * 0.05;
    aim = at(270 + 150 * Math.sin(t * 1.3), 480 + 90 * Math.sin(t * 0.7));
    await page.mouse.move(aim.x, aim.y, { steps: 2 });
    await sleep(40);
    if (!midShot && Date.now() - t0 > playSeconds * 500) {
      midShot = true;
      await page.screenshot({ path: join(shots, 'played-run-midway.png') });
    }
  }
  const seconds = (Date.now() - t0) / 1000;
  figures.framesPerSecond = Number(((await frameNumber() - frames0) / seconds).toFixed(1));
  await page.screenshot({ path: join(shots, 'played-run.png') });
  const counterAfter = await page.screenshot({ clip: coinCounter });
  const afterPlay = await storedSettings();
  check('the coins were earned and stored', (afterPlay.Coins || 0) > (before.Coins || 0),
        `stored coins ${before.Coins || 0} -> ${afterPlay.Coins || 0}`);
  check('the coin counter changed', !counterBefore.equals(counterAfter));

  // Play on, still firing, until the run ends on its win or end panel.
  const runLine = () => lines.find((l) => /^run \d+:/.test(l));
  const tEnd = Date.now();
  while (!runLine() && Date.now() - tEnd < 90000) {
    const t = (Date.now() - t0) / 1000;
    aim = at(270 + 150 * Math.sin(t * 1.3), 480 + 90 * Math.sin(t * 0.7));
    await page.mouse.move(aim.x, aim.y, { steps: 2 });
    await sleep(50);
  }
  await page.mouse.up();
  check('the run ended and said so', Boolean(runLine()), runLine() || 'no run line in 90 s');
  await sleep(1500);  // the panel slides in
  await page.screenshot({ path: join(shots, 'end-panel.png') });
  check('its panel offers a button', isButtonFace(await pixel(startButtonFace)));
  figures.runLine = runLine();

  // The saves reach IndexedDB; a reload finds them.
  await page.waitForFunction(() => !Module.convoyStorageBusy, null, { timeout: 10000 });
  const stored = await storedSettings();
  await openGame();
  await sleep(1000);
  const reloaded = await storedSettings();
  await page.screenshot({ path: join(shots, 'reloaded.png') });
  check('a reload finds the stored progress', stored.Coins > 0 && reloaded.Coins === stored.Coins &&
        reloaded.GameStage === stored.GameStage, JSON.stringify(reloaded));

  // A finger plays it too.
  await page.touchscreen.tap(startButton.x, startButton.y);
  await sleep(500);
  check('a tap on START starts the stage', !isButtonFace(await pixel(startButtonFace)));

  check('the console holds no error', errors.length === 0, errors.slice(0, 5).join(' | '));
} finally {
  await browser.close();
}
writeFileSync(join(shots, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
console.log(`figures: ${JSON.stringify(figures)}`);
const failed = results.filter((r) => !r.ok).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
