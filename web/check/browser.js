// Plays the browser build in the system's headless Chromium, on a phone-sized screen, once by
// touch and once by mouse: the intro's first frame, a tap on Start, a drag of the fighter, the
// pause of a hidden tab, progress across a reload, the page served offline by its service
// worker, a second tab, and a commit reported durable surviving a crash of the page; once, the
// manifest's icons and progress that cannot be read left as it is.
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

async function launch() {
  const args = ['--headless', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'spaceshooter-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(), args, viewport: phone, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
  });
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

    await input.tap(page, start);
    await until(page, 'level 1', (d) => d.scene === '1' && fighter(d) && d.time > 1.5);
    console.log(`${kind}: a tap on Start reaches level 1`);

    const onScreen = async () => {
      const at = await page.evaluate(() => UTF8ToString(Module.ccall('shooter_on_screen', 'number', ['string'], ['Player'])));
      const [x, y] = at.split(' ').map(Number);
      return { x: x * phone.width, y: y * phone.height };
    };
    const from = await onScreen();
    const to = { x: from.x + 60, y: from.y - 40 };
    await input.drag(page, from, to);
    // The fighter ends under the finger, whatever the device's pixel ratio.
    const end = await onScreen();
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

(async () => {
  const server = await new Promise((resolve) => {
    const s = serve(site, 0, (url) => resolve({ s, url }));
  });
  let failed = false;
  for (const [what, check] of [['icons', checkIcons], ['unreadable progress', checkUnreadableProgressKept]]) {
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
