// Smoke test of the browser build in headless Chromium, on a phone's touch screen at three
// device pixels per CSS pixel: the page loads and draws, frames advance, the menu is tapped
// away and the onboarding texts tapped through, a finger on the joystick walks the avatar to
// the counter for plates and on to a table it serves, and picks up what the table pays; the
// money survives a killed tab and a reload; a data error shows the game's message; nothing is
// logged as an error. Every step waits on the game's own state (Module._restaurant_page_state),
// so a slow machine makes it slower, not flaky.
// Usage: node smoke.mjs [build/web] [folder for pictures]   (SMOKE_TRACE=1 prints every step of a walk)
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const here = path.dirname(new URL(import.meta.url).pathname);
const root = path.resolve(process.argv[2] || path.join(here, '../../build/web'));
const shots = path.resolve(process.argv[3] || root);
const results = { passed: 0, failed: 0 };
const figures = {};
const started = Date.now();

function check(name, ok, detail = '') {
  if (ok) results.passed++;
  else results.failed++;
  const t = ((Date.now() - started) / 1000).toFixed(1);
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ' — ' + detail : ''} [${t} s]`);
}

// A static server for the page on a loopback port (the port is part of the page's origin, so the
// saves of one run stay with it).
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://localhost');
  const file = path.join(root, url.pathname === '/' ? 'index.html' : decodeURIComponent(url.pathname));
  if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'restaurant-smoke-'));
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const context = await chromium.launchPersistentContext(userDataDir, {
  executablePath, headless: true, args,
  viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
});

const errors = [];
function watch(page) {
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
}

async function state(page) {
  return page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._restaurant_page_state())));
}
async function waitFor(page, what, test, seconds) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const s = await state(page).catch(() => null);
    if (s && test(s)) return s;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}: ${JSON.stringify(s).slice(0, 400)}`);
    await page.waitForTimeout(50);
  }
}
// Waits until the game has run `count` more frames than it had when asked.
async function frames(page, count = 1, seconds = 60) {
  const now = (await state(page)).frames;
  return waitFor(page, `${count} more frames`, (s) => s.frames >= now + count, seconds);
}
async function open(page, query = '') {
  await page.goto(origin + '/' + query);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.restaurantFirstFrameAt !== undefined,
    null, { timeout: 120000 });
  return page.evaluate(() => Module.restaurantFirstFrameAt);
}

// Touches through the DevTools protocol, as a phone's finger would send them.
async function touch(cdp, type, x, y) {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
}
// The finger stays down for two frames, so the game sees the press however slow its frames.
async function tap(page, cdp, x, y) {
  await touch(cdp, 'touchStart', x, y);
  await frames(page, 2);
  await touch(cdp, 'touchEnd', x, y);
  await frames(page, 1);
}

// Taps the onboarding texts away, one tap per text; returns the state after them and the taps.
async function tapThrough(page, cdp) {
  const size = page.viewportSize();
  let s = await state(page);
  let taps = 0;
  for (; taps < 20 && s.view.onboarding; taps++) {
    await tap(page, cdp, size.width / 2, size.height / 2);
    s = await frames(page, 2);
  }
  return { s, taps };
}

// A finger on the floating joystick steers the avatar to a place that `where` finds in the
// game's state ({at: on the picture, world: on the floor}), one touch move per game frame, until
// `done` holds. The joystick's centre stays where the finger first came down; the finger leans
// from it in the direction from the avatar to the place on the screen, the further the
// farther the place is on the floor, and rests on the centre within `stop` metres of it.
// Slow frames move the avatar far between two looks, so it slows down well before it arrives.
// A straight line can end against a table: when the avatar has moved less than a quarter metre
// in two seconds of leaning, the finger leans square to the way for a second, to one side and
// then the other in turn, and goes on. `during` sees every state on the way. Returns the state
// that ended the walk.
const stick = { x: 195, y: 640, reach: 60 };
async function walk(page, cdp, what, where, done, seconds, { stop = 0.3, during = null } = {}) {
  const size = page.viewportSize();
  const until = Date.now() + seconds * 1000;
  let seen = -1;
  let anchor = null;  // where the avatar was when the current stretch of leaning began
  let detourUntil = 0, side = 1;
  await touch(cdp, 'touchStart', stick.x, stick.y);
  try {
    for (;;) {
      const s = await state(page);
      if (done(s)) return s;
      if (Date.now() > until) throw new Error(`timed out walking to ${what}: ${JSON.stringify(s).slice(0, 600)}`);
      if (s.view && s.view.onboarding) {
        // An onboarding text holds the avatar: the finger lifts, taps it away, and comes back.
        await touch(cdp, 'touchEnd', stick.x, stick.y);
        await tapThrough(page, cdp);
        await touch(cdp, 'touchStart', stick.x, stick.y);
        continue;
      }
      if (s.frames === seen) {
        await page.waitForTimeout(20);
        continue;
      }
      seen = s.frames;
      const place = where(s);
      const avatar = s.view && s.view.avatar;
      let dx = 0, dy = 0;
      if (place && avatar) {
        const metres = Math.hypot(place.world[0] - s.avatar[0], place.world[1] - s.avatar[2]);
        dx = (place.at[0] - avatar[0]) * size.width;
        dy = (place.at[1] - avatar[1]) * size.height;
        const d = Math.hypot(dx, dy);
        const lean = metres < stop || d === 0 ? 0 : stick.reach * Math.min(1, Math.max(0.2, metres / 4));
        if (d > 0) { dx = (dx / d) * lean; dy = (dy / d) * lean; }
        const now = Date.now();
        if (lean === 0 || now < detourUntil) {
          anchor = null;
        } else if (!anchor) {
          anchor = { x: s.avatar[0], z: s.avatar[2], at: now };
        } else if (now - anchor.at > 2000) {
          if (Math.hypot(s.avatar[0] - anchor.x, s.avatar[2] - anchor.z) < 0.25) {
            detourUntil = now + 1000;
            side = -side;
            if (process.env.SMOKE_TRACE) console.log(`  ${what}: no headway, a detour to the side ${side}`);
          }
          anchor = null;
        }
        if (now < detourUntil) [dx, dy] = [-dy * side, dx * side];
      }
      if (process.env.SMOKE_TRACE)
        console.log(`  ${what}: frame ${s.frames} money ${s.money} avatar ${JSON.stringify(s.avatar)} place ${JSON.stringify(place)} finger ${dx.toFixed(0)},${dy.toFixed(0)}`);
      await touch(cdp, 'touchMove', stick.x + dx, stick.y + dy);
      if (during) await during(s);
    }
  } finally {
    await touch(cdp, 'touchEnd', stick.x, stick.y);
  }
}
// The place nearest the avatar on the floor.
const nearest = (places, avatar) => places.reduce((best, p) => {
  const d = (q) => Math.hypot(q.world[0] - avatar[0], q.world[1] - avatar[2]);
  return !best || d(p) < d(best) ? p : best;
}, null);

// A picture is drawn when its pixels are not all alike (the PNG's rows, unfiltered, vary).
function pngVariety(png) {
  let offset = 8;
  const idat = [];
  let width = 0, height = 0;
  while (offset < png.length) {
    const len = png.readUInt32BE(offset);
    const type = png.toString('latin1', offset + 4, offset + 8);
    const body = png.subarray(offset + 8, offset + 8 + len);
    if (type === 'IHDR') { width = body.readUInt32BE(0); height = body.readUInt32BE(4); }
    if (type === 'IDAT') idat.push(body);
    offset += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = (raw.length / height) | 0;
  const colours = new Set();
  for (let y = 0; y < height; y += 16) {
    const row = raw.subarray(y * stride + 1, (y + 1) * stride);
    for (let x = 0; x + 3 < row.length; x += 64) colours.add(row.readUInt32BE(x) >>> 8);
  }
  return { width, height, colours: colours.size };
}

// The download a player waits for: each file's size, and gzipped as a server would send it.
for (const name of ['index.wasm', 'index.data', 'index.js']) {
  const body = fs.readFileSync(path.join(root, name));
  const key = name.replace('index.', '');
  figures[`${key}_kb`] = Math.round(body.length / 1024);
  figures[`${key}_gzip_kb`] = Math.round(zlib.gzipSync(body, { level: 9 }).length / 1024);
}

let status = 0;
try {
  const page = context.pages()[0] || (await context.newPage());
  watch(page);
  const cdp = await context.newCDPSession(page);
  const size = page.viewportSize();
  const shot = (name) => page.screenshot({ path: path.join(shots, name), scale: 'css' });

  // 1. The page loads, frames advance, the picture is drawn at the phone's full density.
  const firstFrameMs = await open(page);
  figures.first_frame_ms = Math.round(firstFrameMs);
  check('the first frame is drawn', firstFrameMs > 0, `${figures.first_frame_ms} ms after navigation`);
  const s0 = await frames(page, 3);
  const t0 = Date.now();
  const s1 = await frames(page, 10, 120);
  const fps = (s1.frames - s0.frames) / ((Date.now() - t0) / 1000);
  figures.start_frames_per_second = Math.round(fps * 10) / 10;
  check('frames advance', s1.frames >= s0.frames + 10,
    `${figures.start_frames_per_second} frames per second in the first seconds, canvas at ${s1.pixel_ratio} pixels per CSS pixel`);
  // A change of density clears the canvas until the next frame draws it: a few tries.
  let v = { colours: 0 };
  for (let i = 0; i < 3 && v.colours <= 8; i++) {
    await frames(page, 2);
    v = pngVariety(await page.screenshot());
  }
  check('the screenshot shows a drawn picture', v.colours > 8 && v.width === 1170 && v.height === 2532,
    `${v.width}x${v.height}, ${v.colours} colours sampled`);
  check('the menu shows', s1.state === 'Menu', `state ${s1.state}`);
  await shot('web_menu.png');

  // A turn of the phone: the canvas follows the window at the density the page draws at.
  const canvasAt = () => page.evaluate(() => {
    const s = JSON.parse(Module.UTF8ToString(Module._restaurant_page_state()));
    return { w: canvas.width, h: canvas.height, r: s.pixel_ratio };
  });
  await page.setViewportSize({ width: 844, height: 390 });
  await frames(page, 3);
  const turned = await canvasAt();
  await page.setViewportSize(size);
  await frames(page, 3);
  const back = await canvasAt();
  const fits = (c, w, h) => Math.abs(c.w - w * c.r) < 1 && Math.abs(c.h - h * c.r) < 1;
  check('the canvas follows a rotation', fits(turned, 844, 390) && fits(back, 390, 844) && back.r <= 2,
    `${turned.w}x${turned.h} turned at ${turned.r}, ${back.w}x${back.h} back at ${back.r}`);

  // 2. A tap on the menu starts play; the onboarding texts are tapped through.
  let s = await state(page);
  for (let i = 0; i < 10 && s.state === 'Menu'; i++) {
    await tap(page, cdp, size.width / 2, size.height * 0.3);
    s = await frames(page, 2);
  }
  check('a tap starts play', s.state !== 'Menu', `state ${s.state}`);
  s = await waitFor(page, 'the onboarding', (x) => x.view && x.view.onboarding, 60);
  await frames(page, 10);
  await shot('web_onboarding.png');
  let taps;
  ({ s, taps } = await tapThrough(page, cdp));
  check('the onboarding texts are tapped through', !s.view.onboarding && s.tutorial_done[0] === true, `${taps} taps`);

  // 3. By the joystick alone: to the pickup pad of the dish the first table orders, plates
  //    taken, to that table, served; the notes it leaves are picked up, and money comes in.
  const waiting = (x) => x.view.tables.find((t) => t.waiting && t.dish);
  s = await waitFor(page, 'a table to order', (x) => waiting(x), 240);
  const order = waiting(s);
  const before = s;
  let walkingShot = false;
  s = await walk(page, cdp, `the ${order.dish} pad`, (x) => x.view.pads[order.dish], (x) => x.view.plates > 0, 180, {
    during: async (x) => {
      const d = Math.hypot(x.avatar[0] - before.avatar[0], x.avatar[2] - before.avatar[2]);
      if (!walkingShot && d > 2) { walkingShot = true; await shot('web_walking.png'); }
    } });
  const moved = Math.hypot(s.avatar[0] - before.avatar[0], s.avatar[2] - before.avatar[2]);
  check('a touch drag walks the avatar to the counter for plates', s.view.plates > 0 && moved > 1,
    `${s.view.plates} plates of ${order.dish} after ${moved.toFixed(1)} m`);
  const served = s.meals_served;
  const table = (x) => x.view.tables.find((t) => t.dish === order.dish && t.waiting) || null;
  s = await walk(page, cdp, 'the table', table, (x) => x.meals_served > served, 120, { stop: 2 });
  check('the table is served', s.meals_served > served, `${s.meals_served} meals served`);
  // The table pays when the meal is over: notes the avatar picks up when it comes near (some
  // may fly to it where it stands).
  const money0 = s.money;
  s = await waitFor(page, 'the notes', (x) => x.view.notes.length > 0 || x.money > money0, 120);
  s = await walk(page, cdp, 'the notes', (x) => nearest(x.view.notes, x.avatar),
    (x) => x.view.notes.length === 0 && x.money > money0, 120, { stop: 0 });
  await frames(page, 2);
  await shot('web_served.png');
  check('money comes in', s.money > money0, `${money0} before the notes, ${s.money} after`);

  // The frame rate of play, once the page has settled on its density.
  const p0 = await frames(page, 1);
  const tp = Date.now();
  const p1 = await frames(page, 30, 120);
  const playFps = (p1.frames - p0.frames) / ((Date.now() - tp) / 1000);
  figures.play_frames_per_second = Math.round(playFps * 10) / 10;
  figures.play_frame_ms = Math.round(1000 / Math.max(playFps, 0.001));
  figures.play_pixel_ratio = p1.pixel_ratio;
  console.log(`     playing: ${figures.play_frames_per_second} frames per second at ${p1.pixel_ratio} pixels per CSS pixel`);

  // 4. The money outlives a tab that is killed mid-play, at most a second old, and then a
  //    plain reload.
  await frames(page, 3);
  const aSecondBefore = (await state(page)).money;
  // The tab goes without its flush on leaving, as when it is killed: only what every save
  // copied to IndexedDB by itself is there for the next visit.
  await page.evaluate(() => { Module._restaurant_flush_saves = () => {}; });
  await page.waitForTimeout(1000);
  await open(page);
  const revived = await waitFor(page, 'the saved money', (x) => x.money !== undefined && x.frames > 2, 60);
  check('a killed tab keeps the progress of a second before', revived.money >= aSecondBefore && aSecondBefore > money0,
    `${aSecondBefore} a second before the kill, ${revived.money} after`);
  await frames(page, 3);
  const money = (await state(page)).money;
  await page.reload();
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.restaurantFirstFrameAt !== undefined,
    null, { timeout: 120000 });
  const after = await waitFor(page, 'the saved money', (x) => x.money !== undefined && x.frames > 2, 60);
  check('a reload keeps the money', after.money === money && money > 0, `${money} before, ${after.money} after`);

  // 5. A data error shows the game's own message in the page: the scene file inside the data
  //    package loses its closing brace on the way to the browser.
  const scene = fs.readFileSync(path.join(here, '../../content/scenes/restaurant.json'));
  await page.route('**/index.data', async (route) => {
    const body = Buffer.from(await (await route.fetch()).body());
    const at = body.indexOf(scene);
    if (at >= 0) body[at + scene.lastIndexOf('}')] = 0x20;
    await route.fulfill({ status: 200, body, headers: { 'Content-Type': 'application/octet-stream' } });
  });
  await page.goto(origin + '/?fresh');
  await page.waitForSelector('#message', { state: 'visible', timeout: 120000 });
  const message = await page.textContent('#message');
  check('a data error shows the game\'s message', /restaurant\.json/.test(message) && !/^\d+$/.test(message.trim()),
    JSON.stringify(message.slice(0, 160)));

  check('no error lines', errors.length === 0, errors.slice(0, 5).join(' | '));
} catch (e) {
  check('the smoke run completes', false, String(e && e.stack || e));
} finally {
  await context.close();
  server.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
}
console.log('figures: ' + JSON.stringify(figures));
console.log(`smoke: ${results.passed} passed, ${results.failed} failed`);
if (results.failed) status = 1;
process.exit(status);
