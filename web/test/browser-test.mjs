// The game in headless Chromium, played as a person plays it: it loads the page, clicks START,
// drags and holds the fire for 20 s, checks that the coin counter or the car's health bar changed
// and that the console holds no error, plays on to the end or win panel, reloads the page and finds
// the stored progress and sound switch, then starts again with a finger. Screenshots and figures
// go to CONVOY_SHOTS.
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
const soundButton = at(450, 890);      // the start panel's sound switch
const coinCounter = { ...at(379, 22), width: 150, height: 44 };
const healthBar = { ...at(100, 86), width: 340, height: 36 };  // the car's, at the top
const ammoBelt = { ...at(18, 906), width: 170, height: 36 };   // bottom left, drained by firing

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
// Everything the page wrote to its console, kept beside the screenshots.
const console_ = [];
try {
  const context = await browser.newContext({ viewport, hasTouch: true, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const errors = [], lines = [];
  page.on('console', (message) => {
    console_.push(`${message.type()}: ${message.text()}`);
    if (message.type() === 'error') errors.push(message.text());
    if (message.type() === 'log') lines.push(message.text());
  });
  page.on('pageerror', (error) => {
    console_.push(`pageerror: ${error}`);
    errors.push(String(error));
  });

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
  // The panel's big button (START, NEXT or RETRY) as a person finds it: the tallest run of its
  // face's colour down the column beside its label, below the stage's row of dots. Each panel
  // places it at its own height. Null when no panel shows one.
  const panelButton = async () => {
    const top = at(0, 420).y, bottom = at(0, 840).y;
    const png = await page.screenshot({ clip: { x: startButtonFace.x, y: top, width: 1, height: bottom - top } });
    const column = await page.evaluate(async (bytes) => {
      const bitmap = await createImageBitmap(new Blob([new Uint8Array(bytes)], { type: 'image/png' }));
      const c = new OffscreenCanvas(1, bitmap.height).getContext('2d');
      c.drawImage(bitmap, 0, 0);
      return Array.from(c.getImageData(0, 0, 1, bitmap.height).data);
    }, Array.from(png));
    let best = null, runStart = -1;
    for (let y = 0; y <= column.length / 4; ++y) {
      const face = y < column.length / 4 && isButtonFace(column.slice(4 * y, 4 * y + 3));
      if (face && runStart < 0) runStart = y;
      if (!face && runStart >= 0) {
        if (!best || y - runStart > best.height) best = { top: runStart, height: y - runStart };
        runStart = -1;
      }
    }
    // A button is tens of pixels tall; a coin or a spark of the same colour is not.
    if (!best || best.height < at(0, 40).y - at(0, 0).y) return null;
    return { x: startButton.x, y: top + best.top + best.height / 2 };
  };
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
  // The gain the game's sound switch sets on WebAudio (0 muted, 1 on).
  const soundGain = () => page.evaluate(() => (window.AL && AL.currentCtx) ? AL.currentCtx.gain.gain.value : -1);
  const idleStorage = () => page.waitForFunction(() => !Module.convoyStorageBusy, null, { timeout: 10000 });

  // A fresh profile: nothing stored yet.
  figures.startPanelMs = Math.round(await openGame());
  await sleep(1000);
  await page.screenshot({ path: join(shots, 'start-panel.png') });
  check('the start panel shows its START button', isButtonFace(await pixel(startButtonFace)));

  // The sound switch, pressed with a finger: muted at once, and stored. Headless Chromium lets
  // sound run before any gesture, so the sound is held first as a phone's browser holds it; the
  // tap must start it.
  const soundState = () => page.evaluate(() => (window.AL && AL.currentCtx) ? AL.currentCtx.audioCtx.state : 'none');
  await page.evaluate(() => AL.currentCtx.audioCtx.suspend());
  const stateBefore = await soundState();
  await page.touchscreen.tap(soundButton.x, soundButton.y);
  await sleep(300);
  const stateAfter = await soundState();
  check('sound starts on the first touch', stateBefore === 'suspended' && stateAfter === 'running',
        `${stateBefore} -> ${stateAfter}`);
  await idleStorage();
  const muted = await storedSettings();
  check('the sound switch mutes and is stored', (await soundGain()) === 0 && muted.Audio === 0,
        `gain ${await soundGain()}, stored ${JSON.stringify(muted)}`);

  // START, then aim and fire. The gun turns with the drag, not to the finger (here about three
  // and a half pixels of crosshair a pixel of drag), from the middle of the screen: the finger
  // goes up a little to bring the crosshair onto the bikers around the car, then sweeps from side
  // to side while held.
  await page.mouse.click(startButton.x, startButton.y);
  await sleep(1000);
  check('START starts the stage', !isButtonFace(await pixel(startButtonFace)));
  // What the coin counter and the health bar say: their bright pixels (the white and yellow of
  // the digits, the name, the coin), which the dark boxes keep the moving road out of.
  const readout = async (clip) => {
    const png = await page.screenshot({ clip });
    return page.evaluate(async (bytes) => {
      const bitmap = await createImageBitmap(new Blob([new Uint8Array(bytes)], { type: 'image/png' }));
      const c = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
      c.drawImage(bitmap, 0, 0);
      const d = c.getImageData(0, 0, bitmap.width, bitmap.height).data;
      let mask = '';
      for (let i = 0; i < d.length; i += 4) mask += d[i] > 200 && d[i + 1] > 150 ? '1' : '0';
      return mask;
    }, Array.from(png));
  };
  const counterBefore = await readout(coinCounter);
  const healthBefore = await readout(healthBar);
  // Other digits light pixels that were dark; a panel dimming the boxes at the run's end only
  // darkens them.
  const newlyLit = (now, was) => [...now].some((bit, i) => bit === '1' && was[i] === '0');
  let counterChanged = false, healthChanged = false, changedAfter = null;
  const lookAtReadouts = async () => {
    if (changedAfter !== null) return;
    counterChanged = newlyLit(await readout(coinCounter), counterBefore);
    healthChanged = newlyLit(await readout(healthBar), healthBefore);
    if (counterChanged || healthChanged) changedAfter = (Date.now() - t0) / 1000;
  };

  const frames0 = await frameNumber();
  const t0 = Date.now();
  const sweep = () => {
    const t = (Date.now() - t0) / 1000;
    return at(270 + 30 * Math.sin(t * 1.6), 440 + 12 * Math.sin(t * 0.9));
  };
  let aim = at(270, 480);
  await page.mouse.move(aim.x, aim.y);
  await page.mouse.down();
  let midShot = false;
  while (Date.now() - t0 < playSeconds * 1000) {
    aim = sweep();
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
  await lookAtReadouts();

  // Play on, still firing, until the run ends on its win or end panel; a run that has not yet
  // taken a coin or a hit is watched for one as it goes.
  const runLine = () => lines.find((l) => /^run \d+:/.test(l));
  const tEnd = Date.now();
  let lastReadout = tEnd;
  while (!runLine() && Date.now() - tEnd < 90000) {
    aim = sweep();
    await page.mouse.move(aim.x, aim.y, { steps: 2 });
    await sleep(50);
    if (changedAfter === null && Date.now() - lastReadout > 1000 && !runLine()) {
      await lookAtReadouts();
      lastReadout = Date.now();
    }
  }
  await page.mouse.up();
  check('the coin counter or the car\'s health bar changed', changedAfter !== null,
        `coin counter ${counterChanged ? 'changed' : 'same'}, health bar ${healthChanged ? 'changed' : 'same'}` +
        (changedAfter !== null ? ` after ${changedAfter.toFixed(1)} s of play` : ' all through the run'));
  check('the run ended and said so', Boolean(runLine()), runLine() || 'no run line in 90 s');
  await sleep(1500);  // the panel slides in
  await page.screenshot({ path: join(shots, 'end-panel.png') });
  const endButton = await panelButton();
  check('its panel offers a button', endButton !== null, endButton ? `at y ${Math.round(endButton.y)}` : 'none found');
  figures.runLine = runLine();

  // The panel's button goes on to the next level (or the same one again); the saves reach
  // IndexedDB, and a reload of the page finds them.
  if (endButton) await page.mouse.click(endButton.x, endButton.y);
  await sleep(1500);
  check('the panel\'s button brings the start panel back', isButtonFace(await pixel(startButtonFace)));
  await idleStorage();
  const stored = await storedSettings();
  figures.reloadStartPanelMs = Math.round(await openGame());
  await sleep(1000);
  const reloaded = await storedSettings();
  await page.screenshot({ path: join(shots, 'reloaded.png') });
  const same = Object.keys(stored).length > 0 && Object.keys(stored).every((k) => reloaded[k] === stored[k]);
  check('a reload finds the stored progress', same, `before ${JSON.stringify(stored)}, after ${JSON.stringify(reloaded)}`);
  check('the stored sound switch is honoured after the reload', (await soundGain()) === 0, `gain ${await soundGain()}`);

  // The sound back on (a click this time), then START with a finger.
  await page.mouse.click(soundButton.x, soundButton.y);
  await sleep(300);
  check('the sound switch turns the sound on again', (await soundGain()) === 1, `gain ${await soundGain()}`);
  await page.touchscreen.tap(startButton.x, startButton.y);
  await sleep(1000);
  check('a tap on START starts the stage', !isButtonFace(await pixel(startButtonFace)));
  await page.screenshot({ path: join(shots, 'touch-start.png') });

  // A finger aims and fires as the mouse does: held on the screen and dragged for a few seconds,
  // it empties some of the ammo belt. (Playwright's touchscreen only taps; the browser's own
  // touch events come through its DevTools protocol.)
  // The belt's full rounds are bright; a spent one is dimmed. The road shows between them, so the
  // bright pixels are counted rather than the picture compared.
  const fullRounds = async () => {
    const png = await page.screenshot({ clip: ammoBelt });
    return page.evaluate(async (bytes) => {
      const bitmap = await createImageBitmap(new Blob([new Uint8Array(bytes)], { type: 'image/png' }));
      const c = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
      c.drawImage(bitmap, 0, 0);
      const d = c.getImageData(0, 0, bitmap.width, bitmap.height).data;
      let bright = 0;
      for (let i = 0; i < d.length; i += 4) if (d[i] > 200 && d[i + 1] > 150 && d[i + 2] < 140) ++bright;
      return bright;
    }, Array.from(png));
  };
  // Something bright passing behind the belt (a coin, a blast) adds pixels for a moment, so the
  // belt is read a few times: the fewest bright pixels before the finger comes down, and the
  // fewest while it is held, until a quarter of the belt has gone (or 8 s).
  let beltBefore = Infinity;
  for (let i = 0; i < 3; ++i) {
    beltBefore = Math.min(beltBefore, await fullRounds());
    await sleep(100);
  }
  const cdp = await context.newCDPSession(page);
  const touch = (type, point) => cdp.send('Input.dispatchTouchEvent',
                                          { type, touchPoints: point ? [{ x: point.x, y: point.y, id: 1 }] : [] });
  const tf = Date.now();
  aim = at(270, 480);
  await touch('touchStart', aim);
  let beltHeld = Infinity, lastLook = tf;
  while (Date.now() - tf < 8000 && !(beltHeld < 0.75 * beltBefore)) {
    aim = sweep();
    await touch('touchMove', aim);
    await sleep(40);
    if (Date.now() - lastLook > 400) {
      lastLook = Date.now();
      beltHeld = Math.min(beltHeld, await fullRounds());
    }
  }
  await page.screenshot({ path: join(shots, 'finger-play.png') });
  await touch('touchEnd');
  check('a finger held and dragged fires the gun', beltHeld < 0.75 * beltBefore,
        `bright pixels of the ammo belt ${beltBefore} -> ${beltHeld} after ${((Date.now() - tf) / 1000).toFixed(1)} s`);

  check('the console holds no error', errors.length === 0, errors.slice(0, 5).join(' | '));
} finally {
  await browser.close();
  writeFileSync(join(shots, 'console.txt'), console_.join('\n') + '\n');
}
writeFileSync(join(shots, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
console.log(`figures: ${JSON.stringify(figures)}`);
const failed = results.filter((r) => !r.ok).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
