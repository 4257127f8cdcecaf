// Plays the browser build in the system's headless Chromium, on a phone-sized screen, once by
// touch and once by mouse: the intro's first frame, a tap on Start, a drag of the fighter, the
// pause of a hidden tab, progress across a reload, the page served offline by its service
// worker, a second tab, and a commit reported durable surviving a crash of the page; the music,
// silent until the first touch or click and playing after it; then the menu walked by the keys and
// by a gamepad, into level 1, where the pad's stick flies the fighter; once, the manifest's icons
// and progress that cannot be read left as it is.
// Usage: node web/check/browser.js SITE_FOLDER   (playwright-core on NODE_PATH)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');
const { serve } = require('../serve.js');
const { decode } = require('./png.js');

const site = process.argv[2];
const phone = { width: 360, height: 640 };
const start = { x: 180, y: 445 };  // the intro's Start button, in CSS pixels

function chromiumPath() {
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

// This headless Chromium lets a page sound without the player's gesture whatever its flags say;
// a phone's does not. The page's audio is held as a phone holds it: suspended from the start,
// and resumed only once the player has touched, clicked or pressed a key.
function phoneSoundPolicy() {
  const Real = window.AudioContext;
  window.AudioContext = class extends Real {
    constructor(...args) {
      super(...args);
      super.suspend();
    }
    resume() { return navigator.userActivation.hasBeenActive ? super.resume() : Promise.resolve(); }
  };
}

async function launch(initScript) {
  const args = ['--headless', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'spaceshooter-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(), args, viewport: phone, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
  });
  await context.addInitScript(phoneSoundPolicy);
  if (initScript) await context.addInitScript(initScript);
  return { context, profile };
}

const dump = (page) => page.evaluate(() => (window.Module && Module.calledRun ? JSON.parse(UTF8ToString(Module._shooter_dump())) : null));

async function until(page, what, test, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const d = await dump(page).catch(() => null);
    if (d && test(d)) return d;
    if (Date.now() > end) throw new Error(`gave up waiting for ${what}; last state: ${d ? `scene ${d.scene} at ${d.time}` : 'not running'}`);
    await page.waitForTimeout(100);
  }
}

const fighter = (d) => d.objects.find((o) => o.tag === 'Player' && o.shown);

// The input of one kind: a tap and a drag, by touch events or by the mouse.
const inputs = {
  touch: {
    tap: (page, p) => page.touchscreen.tap(p.x, p.y),
    async drag(page, from, to) {
      const cdp = await page.context().newCDPSession(page);
      const touch = (type, p) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x: p.x, y: p.y }] });
      await touch('touchStart', from);
      await page.waitForTimeout(100);
      for (let i = 1; i <= 10; i++) {
        await touch('touchMove', { x: from.x + ((to.x - from.x) * i) / 10, y: from.y + ((to.y - from.y) * i) / 10 });
        await page.waitForTimeout(30);
      }
      await page.waitForTimeout(200);
      await touch('touchEnd', to);
      await cdp.detach();
    },
  },
  mouse: {
    tap: (page, p) => page.mouse.click(p.x, p.y),
    async drag(page, from, to) {
      await page.mouse.move(from.x, from.y);
      await page.mouse.down();
      await page.waitForTimeout(100);
      for (let i = 1; i <= 10; i++) {
        await page.mouse.move(from.x + ((to.x - from.x) * i) / 10, from.y + ((to.y - from.y) * i) / 10);
        await page.waitForTimeout(30);
      }
      await page.waitForTimeout(200);
      await page.mouse.up();
    },
  },
};

function checkIntroPicture(png) {
  const pic = decode(png);
  const s = pic.width / phone.width;
  // Beside the label, on the button's face.
  const [r, g, b] = pic.pixel(Math.round((start.x - 70) * s), Math.round(start.y * s));
  if (!(g > 120 && g > r + 60 && g > b + 30)) throw new Error(`the Start button is not green: ${r},${g},${b}`);
  const sky = pic.pixel(Math.round(10 * s), Math.round(10 * s));
  if (sky.some((c) => c > 60)) throw new Error(`the sky is not dark: ${sky}`);
}

// Where the fighter is on the page, in CSS pixels.
async function onScreen(page) {
  const at = await page.evaluate(() => UTF8ToString(Module.ccall('shooter_on_screen', 'number', ['string'], ['Player'])));
  const [x, y] = at.split(' ').map(Number);
  return { x: x * phone.width, y: y * phone.height };
}

const panelShown = (d, name) => d.objects.some((o) => o.name === name && o.shown);

// Headless Chromium never hides a page (neither a second tab nor a minimized window does), so
// the page is told it is hidden as a phone tells it: visibilityState and its event.
const setVisibility = (page, state) => page.evaluate((state) => {
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => state });
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => state === 'hidden' });
  document.dispatchEvent(new Event('visibilitychange'));
}, state);

async function checkHiddenPause(page, kind) {
  if (panelShown(await dump(page), 'PausePanel')) throw new Error('the pause panel is open before the tab is hidden');
  await setVisibility(page, 'hidden');
  const paused = await until(page, 'the pause panel', (d) => panelShown(d, 'PausePanel'), 5);
  // The page still draws frames here (a hidden phone's would not): the level must not move in them.
  const frames = await page.evaluate(() => new Promise((resolve) => {
    let n = 0;
    const end = performance.now() + 1000;
    (function count() { if (performance.now() > end) resolve(n); else { n++; requestAnimationFrame(count); } })();
  }));
  const later = await dump(page);
  const where = (d) => JSON.stringify(d.objects.map((o) => [o.name, o.position]));
  if (frames < 10) throw new Error(`only ${frames} frames ran while hidden`);
  if (later.time !== paused.time || where(later) !== where(paused)) {
    throw new Error(`the level went on while hidden: from ${paused.time} s to ${later.time} s in ${frames} frames`);
  }
  // Shown again, the level waits on its pause panel for the player.
  await setVisibility(page, 'visible');
  await page.waitForTimeout(300);
  const back = await dump(page);
  if (!panelShown(back, 'PausePanel') || back.time !== paused.time) throw new Error('the level did not stay paused once shown again');
  if (process.env.SHOOTER_WEB_SHOTS) await page.screenshot({ path: path.join(process.env.SHOOTER_WEB_SHOTS, `${kind}-paused.png`) });
}

// A value whose commit the store reports durable is kept even when the page dies right after,
// with no chance to save on leaving. Storage is slow here (each copy starts a second late), so
// that a count taken at the commit, before the copy, would be caught.
async function checkDurableThroughACrash(context, page, url) {
  const value = 1 + Math.floor(Math.random() * 1e6);
  const key = 'check.durable';
  await page.evaluate(([key, value]) => new Promise((resolve, reject) => {
    const copy = Module.syncProgress;
    Module.syncProgress = (done) => setTimeout(() => copy(done), 1000);
    Module.ccall('shooter_store_int', null, ['string', 'number'], [key, value]);
    const end = performance.now() + 20000;
    (function wait() {
      if (Module.ccall('shooter_saved_int', 'number', ['string'], [key]) === value) resolve();
      else if (performance.now() > end) reject(new Error(`"${key}" was never reported durable`));
      else requestAnimationFrame(wait);
    })();
  }), [key, value]);
  const cdp = await context.newCDPSession(page);
  const crashed = page.waitForEvent('crash');
  cdp.send('Page.crash').catch(() => {});
  await crashed;
  await page.close();
  const again = await context.newPage();
  await again.goto(url);
  const d = await until(again, 'the game after the crash', (d) => d.time > 0.5);
  if (d.store[key] !== value) throw new Error(`"${key}" was reported durable as ${value} and is ${d.store[key]} after the crash`);
}

// Every icon the manifest lists is served, at the size it says; the maskable one reaches the edges.
async function checkIcons(url) {
  const manifest = await (await fetch(new URL('manifest.webmanifest', url))).json();
  const pngs = manifest.icons.filter((i) => i.type === 'image/png');
  if (!pngs.some((i) => i.purpose === 'maskable')) throw new Error('the manifest lists no maskable icon');
  for (const size of ['192x192', '512x512']) {
    if (!pngs.some((i) => i.sizes === size && i.purpose === 'any')) throw new Error(`the manifest lists no ${size} icon`);
  }
  for (const icon of pngs) {
    const response = await fetch(new URL(icon.src, url));
    if (!response.ok) throw new Error(`${icon.src}: ${response.status}`);
    const pic = decode(Buffer.from(await response.arrayBuffer()));
    if (`${pic.width}x${pic.height}` !== icon.sizes) throw new Error(`${icon.src} is ${pic.width}x${pic.height}, not ${icon.sizes}`);
    if (icon.purpose === 'maskable' && pic.alpha(0, 0) !== 255) throw new Error(`${icon.src} is not opaque at its corner`);
  }
  console.log(`the manifest's icons: ${pngs.map((i) => `${i.src} (${i.sizes}, ${i.purpose})`).join(', ')}`);
}

// Progress that cannot be read in is never written over: the game plays, and saves nothing.
async function checkUnreadableProgressKept(url) {
  const { context, profile } = await launch();
  try {
    const page = context.pages()[0] || (await context.newPage());
    // The folder as IndexedDB keeps it, with a file in a folder that is not there: it cannot be read in.
    const plant = () => page.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('/progress', 21);
      open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const tx = open.result.transaction(['FILE_DATA'], 'readwrite');
        tx.objectStore('FILE_DATA').put({ timestamp: new Date(0), mode: 0o100644, contents: new Uint8Array([1, 2, 3]) }, '/progress/lost/progress.db');
        tx.oncomplete = () => { open.result.close(); resolve(); };
        tx.onabort = () => reject(tx.error);
      };
    }));
    const held = () => page.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('/progress');
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const req = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').getAllKeys();
        req.onsuccess = () => { open.result.close(); resolve(req.result.join(' ')); };
        req.onerror = () => reject(req.error);
      };
    }));
    await page.goto(new URL('manifest.webmanifest', url).href);  // the game's origin, without the game
    await plant();
    const before = await held();
    await page.goto(url);
    await until(page, 'the game on progress it cannot read', (d) => d.scene === 'intro' && d.time > 1);
    await inputs.touch.tap(page, start);
    await until(page, 'level 1', (d) => d.scene === '1' && d.time > 1);
    await page.evaluate(() => Module._shooter_leave(0));
    await page.waitForTimeout(500);
    const after = await held();
    if (after !== before) throw new Error(`IndexedDB held "${before}" and now holds "${after}"`);
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log('progress that cannot be read is kept as it is, and the game plays');
}

// What the page sends to the speakers: the levels of LOOKS short looks at SDL's audio output,
// an eighth of a second apart, through an analyser tapped beside the speakers, and the state of
// its audio. Music is heard in each of eight, so that the click of a button alone does not count.
const soundLevels = (page, looks) => page.evaluate(async (looks) => {
  const sdl = Module.SDL2;
  if (!sdl || !sdl.audioContext || !sdl.audio || !sdl.audio.scriptProcessorNode) throw new Error('SDL opened no audio output');
  if (!window.checkAnalyser) {
    window.checkAnalyser = sdl.audioContext.createAnalyser();
    sdl.audio.scriptProcessorNode.connect(window.checkAnalyser);
  }
  const samples = new Float32Array(window.checkAnalyser.fftSize);
  const levels = [];
  for (let i = 0; i < looks; i++) {
    await new Promise((resolve) => setTimeout(resolve, 125));
    window.checkAnalyser.getFloatTimeDomainData(samples);
    levels.push(Math.sqrt(samples.reduce((sum, x) => sum + x * x, 0) / samples.length));
  }
  return { state: sdl.audioContext.state, levels };
}, looks);
const heard = (levels) => Math.min(...levels) > 1e-3;

async function checkMusicAfterTheFirstInput(page, firstInput) {
  const before = await soundLevels(page, 3);
  if (before.state === 'running' || before.levels.some((l) => l > 0)) {
    throw new Error(`sound before the first input: the audio is ${before.state}, levels ${before.levels.map((l) => l.toFixed(4))}`);
  }
  await firstInput();
  const end = Date.now() + 5000;
  for (;;) {
    const after = await soundLevels(page, 8);
    if (after.state === 'running' && heard(after.levels)) return after;
    if (Date.now() > end) throw new Error(`no music after the first input: the audio is ${after.state}, levels ${after.levels.map((l) => l.toFixed(4))}`);
  }
}

async function play(kind, url) {
  const input = inputs[kind];
  const { context, profile } = await launch();
  try {
    const page = context.pages()[0] || (await context.newPage());
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(url);
    const intro = await until(page, 'the intro', (d) => d.scene === 'intro' && d.time > 1);
    checkIntroPicture(await page.screenshot());
    // Printed, not judged by the clock: a generous bound only catches a page that hangs.
    const firstFrame = await page.evaluate(() => Module.firstFrameAt);
    if (!(firstFrame > 0 && firstFrame < 20000)) throw new Error(`the first frame came ${firstFrame} ms after the navigation`);
    console.log(`${kind}: the intro is drawn; its first frame ${Math.round(firstFrame)} ms after the navigation`);

    const music = await checkMusicAfterTheFirstInput(page, () => input.tap(page, start));
    console.log(`${kind}: silent before the first input, the menu's music plays after it (level ${Math.min(...music.levels).toFixed(3)} or more)`);
    await until(page, 'level 1', (d) => d.scene === '1' && fighter(d) && d.time > 1.5);
    console.log(`${kind}: a tap on Start reaches level 1`);

    const from = await onScreen(page);
    const to = { x: from.x + 60, y: from.y - 40 };
    await input.drag(page, from, to);
    // The fighter ends under the finger, whatever the device's pixel ratio.
    const end = await onScreen(page);
    const off = Math.hypot(end.x - to.x, end.y - to.y);
    if (!(off < 8)) throw new Error(`the fighter is ${off.toFixed(1)} px from the finger after the drag (${JSON.stringify(end)} for ${JSON.stringify(to)})`);
    console.log(`${kind}: a drag moves the fighter by the finger's travel (${off.toFixed(1)} px off)`);
    // For a look at the running level: SHOOTER_WEB_SHOTS=FOLDER keeps a picture of it.
    if (process.env.SHOOTER_WEB_SHOTS) {
      await page.waitForTimeout(4000);
      await page.screenshot({ path: path.join(process.env.SHOOTER_WEB_SHOTS, `${kind}-level.png`) });
    }

    await checkHiddenPause(page, kind);
    console.log(`${kind}: a hidden tab pauses the level, which stands still while hidden and waits once shown`);

    const played = await dump(page);
    // Entries a fresh intro does not have were written in play.
    const keys = Object.keys(played.store).filter((k) => !(k in intro.store));
    if (!keys.length) throw new Error('nothing was stored in play');
    await page.waitForFunction(() => Module.progressSyncs > 0);
    await page.reload();
    const reloaded = await until(page, 'the game after a reload', (d) => d.time > 0.5);
    for (const k of keys) {
      if (reloaded.store[k] !== played.store[k]) throw new Error(`"${k}" was ${played.store[k]} before the reload and ${reloaded.store[k]} after it`);
    }
    console.log(`${kind}: ${keys.join(', ')} written in play survive a reload`);

    await page.evaluate(() => navigator.serviceWorker.ready);
    await context.setOffline(true);
    await page.reload();
    await until(page, 'the game offline', (d) => d.time > 0.5);
    await context.setOffline(false);
    console.log(`${kind}: the page plays offline`);

    // A second tab of the game waits for the first, and so never writes over its progress.
    const second = await context.newPage();
    await second.goto(url);
    await second.waitForFunction(() => /another tab/.test(document.getElementById('note').textContent));
    await second.waitForTimeout(1000);
    if (await second.evaluate(() => typeof Module !== 'undefined' && Module.calledRun)) throw new Error('a second tab started the game');
    await second.close();
    console.log(`${kind}: a second tab waits for the first`);

    await checkDurableThroughACrash(context, page, url);
    console.log(`${kind}: a value reported durable survives the page's crash right after`);
    if (errors.length) throw new Error(`errors on the page: ${errors.join('; ')}`);
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// Headless Chromium has no gamepad: the page gets a standard-mapping pad the check plugs in and
// works, read by SDL through navigator.getGamepads as a real one is.
function padStub() {
  let pad = null;
  navigator.getGamepads = () => [pad];
  const pressed = (on) => ({ pressed: on, touched: on, value: on ? 1 : 0 });
  window.checkPad = {
    plug() {
      pad = { id: 'check pad', index: 0, connected: true, mapping: 'standard', timestamp: performance.now(),
        axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => pressed(false)) };
      const e = new Event('gamepadconnected');
      e.gamepad = pad;
      window.dispatchEvent(e);
    },
    button(i, on) { pad.buttons[i] = pressed(on); pad.timestamp = performance.now(); },
    axis(i, v) { pad.axes[i] = v; pad.timestamp = performance.now(); },
  };
}

// The buttons of the standard mapping.
const padButton = { a: 0, b: 1, up: 12, down: 13 };
const padPress = async (page, name) => {
  await page.evaluate((i) => window.checkPad.button(i, true), padButton[name]);
  await page.waitForTimeout(80);
  await page.evaluate((i) => window.checkPad.button(i, false), padButton[name]);
  await page.waitForTimeout(80);
};
const keyPress = async (page, key) => {
  await page.keyboard.press(key, { delay: 80 });
  await page.waitForTimeout(80);
};

// The menu walked without a pointer, by each of these.
const walkers = {
  gamepad: { down: (page) => padPress(page, 'down'), up: (page) => padPress(page, 'up'),
    press: (page) => padPress(page, 'a'), back: (page) => padPress(page, 'b') },
  keyboard: { down: (page) => keyPress(page, 'ArrowDown'), up: (page) => keyPress(page, 'ArrowUp'),
    press: (page) => keyPress(page, 'Enter'), back: (page) => keyPress(page, 'Escape') },
};

const focused = (page) => page.evaluate(() => UTF8ToString(Module._shooter_focus()));

async function untilFocus(page, what, test) {
  const end = Date.now() + 5000;
  for (;;) {
    const f = await focused(page);
    if (test(f)) return f;
    if (Date.now() > end) throw new Error(`gave up waiting for ${what}; the ring is on "${f}"`);
    await page.waitForTimeout(50);
  }
}

// The ring shows on the first key, walks down and up, a press opens the modes, back closes them
// and the ring is where it was; the last walker goes on into level 1's hangar.
async function walkTheMenu(page, name, last) {
  const walk = walkers[name];
  await inputs.touch.tap(page, { x: 5, y: 630 });  // a finger hides the ring
  await untilFocus(page, 'the ring to hide', (f) => f === '');
  await walk.down(page);
  await untilFocus(page, 'the ring on Play', (f) => f === '/MenuCanvas/Play');
  await walk.down(page);
  await untilFocus(page, 'the ring on the next button down', (f) => f !== '' && f !== '/MenuCanvas/Play');
  await walk.up(page);
  await untilFocus(page, 'the ring back on Play', (f) => f === '/MenuCanvas/Play');
  await walk.press(page);
  await until(page, 'the game modes', (d) => panelShown(d, 'GameMode'), 5);
  await untilFocus(page, 'the ring in the game modes', (f) => f.startsWith('/MenuCanvas/GameMode/'));
  await walk.back(page);
  await until(page, 'the game modes to close', (d) => !panelShown(d, 'GameMode'), 5);
  await untilFocus(page, 'the ring back on Play', (f) => f === '/MenuCanvas/Play');
  if (process.env.SHOOTER_WEB_SHOTS) await page.screenshot({ path: path.join(process.env.SHOOTER_WEB_SHOTS, `${name}-menu.png`) });
  console.log(`${name}: the ring shows, walks the menu, a press opens the game modes, back closes them`);
  if (!last) return;
  await walk.press(page);
  await until(page, 'the game modes', (d) => panelShown(d, 'GameMode'), 5);
  const level1 = '/MenuCanvas/GameMode/LevelSelect/Pages/Page1/1';
  for (let i = 0; i < 8 && (await focused(page)) !== level1; i++) await walk.down(page);
  await untilFocus(page, 'the ring on level 1', (f) => f === level1);
  await walk.press(page);
  await until(page, "level 1's hangar", (d) => d.scene === '1pre', 5);
  console.log(`${name}: a press on level 1 in the level select reaches its hangar`);
}

// Level 1 by the pad: plugged in while the game runs, its left stick flies the fighter; back to
// the menu, walked by the keys and by the pad.
async function playByKeysAndPad(url) {
  const { context, profile } = await launch(padStub);
  try {
    const page = context.pages()[0] || (await context.newPage());
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(url);
    await until(page, 'the intro', (d) => d.scene === 'intro' && d.time > 1);
    await page.evaluate(() => window.checkPad.plug());
    await inputs.touch.tap(page, start);
    await until(page, 'level 1', (d) => d.scene === '1' && fighter(d) && d.time > 1.5);
    const from = await onScreen(page);
    // Leaned as a thumb leans it, through a few values: SDL takes the first value an axis
    // reports for its rest, so a stick that jumped straight to the rim would not count.
    const lean = async (values) => {
      for (const v of values) {
        await page.evaluate((v) => window.checkPad.axis(0, v), v);
        await page.waitForTimeout(50);
      }
    };
    await lean([0.1, 0.5, 1]);
    await page.waitForTimeout(400);
    await lean([0.5, 0]);
    const to = await onScreen(page);
    if (!(to.x - from.x > 20 && Math.abs(to.y - from.y) < 5)) {
      throw new Error(`the stick held right moved the fighter from ${JSON.stringify(from)} to ${JSON.stringify(to)}`);
    }
    console.log(`gamepad: the left stick leaned right for half a second flies the fighter ${(to.x - from.x).toFixed(0)} px right`);
    await keyPress(page, 'Escape');
    await until(page, 'the menu', (d) => d.scene === 'Menu' && d.time > 0.5);
    // A page cannot close its tab, and a game stopped there would freeze: no Exit is offered.
    const exit = (await dump(page)).objects.filter((o) => o.name === 'Exit');
    if (exit.length !== 1 || exit[0].shown) throw new Error(`the menu's Exit: ${JSON.stringify(exit)}`);
    console.log('keyboard: the menu offers no Exit in the browser');
    const names = Object.keys(walkers);
    for (const name of names) await walkTheMenu(page, name, name === names[names.length - 1]);
    if (errors.length) throw new Error(`errors on the page: ${errors.join('; ')}`);
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

(async () => {
  const server = await new Promise((resolve) => {
    const s = serve(site, 0, (url) => resolve({ s, url }));
  });
  let failed = false;
  for (const [what, check] of [['icons', checkIcons], ['unreadable progress', checkUnreadableProgressKept],
    ['keys and pad', playByKeysAndPad]]) {
    try {
      await check(server.url);
    } catch (e) {
      failed = true;
      console.error(`${what}: FAILED: ${e.message}`);
    }
  }
  for (const kind of Object.keys(inputs)) {
    try {
      await play(kind, server.url);
    } catch (e) {
      failed = true;
      console.error(`${kind}: FAILED: ${e.message}`);
    }
  }
  server.s.close();
  process.exit(failed ? 1 : 0);
})();
