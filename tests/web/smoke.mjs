// Smoke test of the browser build in headless Chromium, on a phone-sized touch screen: the page
// loads and draws, frames advance, a touch drag moves the avatar, money earned survives a reload,
// and nothing is logged as an error. Usage: node smoke.mjs [build/web] [folder for pictures]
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
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}: ${JSON.stringify(s)}`);
    await page.waitForTimeout(100);
  }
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
async function tap(page, cdp, x, y) {
  await touch(cdp, 'touchStart', x, y);
  await page.waitForTimeout(250);
  await touch(cdp, 'touchEnd', x, y);
}

// A picture is drawn when its pixels are not all alike (the PNG's rows, unfiltered, vary).
function pngVariety(file) {
  const png = fs.readFileSync(file);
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

let status = 0;
try {
  const page = context.pages()[0] || (await context.newPage());
  watch(page);
  const cdp = await context.newCDPSession(page);

  // 1. The page loads and frames advance.
  const firstFrameMs = await open(page);
  figures.first_frame_ms = Math.round(firstFrameMs);
  check('the first frame is drawn', firstFrameMs > 0, `${figures.first_frame_ms} ms after navigation`);
  const s0 = await state(page);
  const t0 = Date.now();
  await page.waitForTimeout(2000);
  const s1 = await waitFor(page, 'frames', (s) => s.frames >= s0.frames + 3, 60).catch(() => s0);
  const fps = (s1.frames - s0.frames) / ((Date.now() - t0) / 1000);
  figures.frames_per_second = Math.round(fps * 10) / 10;
  figures.frame_ms = Math.round(1000 / Math.max(fps, 0.001));
  check('frames advance', s1.frames >= s0.frames + 3, `${figures.frames_per_second} frames per second`);
  const menuShot = path.join(shots, 'smoke_menu.png');
  await page.screenshot({ path: menuShot });
  const v = pngVariety(menuShot);
  check('the screenshot shows a drawn picture', v.colours > 8 && v.width === 1170 && v.height === 2532,
    `${v.width}x${v.height}, ${v.colours} colours sampled`);

  // A turn of the phone: the canvas follows the window at the same pixel density.
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForTimeout(1500);
  const turned = await page.evaluate(() => [canvas.width, canvas.height]);
  await page.setViewportSize({ width: 390, height: 844 });
  await page.waitForTimeout(1500);
  const back = await page.evaluate(() => [canvas.width, canvas.height]);
  check('the canvas follows a rotation', turned[0] === 2532 && turned[1] === 1170 && back[0] === 1170 && back[1] === 2532,
    `${turned.join('x')} turned, ${back.join('x')} back`);

  // The rest runs at one pixel per CSS pixel: software rendering of a phone's full density
  // gives too few frames on a small machine for taps and a walk.
  await cdp.send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 1, mobile: true });
  await open(page);

  // 2. Menu, onboarding texts, then a drag on the floating joystick moves the avatar.
  await tap(page, cdp, 195, 253);
  await page.waitForTimeout(2500);
  for (let i = 0; i < 5; i++) {
    await tap(page, cdp, 195, 422);
    await page.waitForTimeout(1000);
  }
  const before = await state(page);
  await touch(cdp, 'touchStart', 195, 640);
  for (let i = 1; i <= 10; i++) {
    await touch(cdp, 'touchMove', 195, 640 - 8 * i);
    await page.waitForTimeout(50);
  }
  // Held until the avatar has walked a little (slow software rendering gives few frames).
  const distance = (a, b) => (a && b ? Math.hypot(b[0] - a[0], b[2] - a[2]) : 0);
  const during = await waitFor(page, 'the avatar to walk', (s) => distance(before.avatar, s.avatar) > 1, 20).catch((e) => { console.log(String(e).slice(0, 300)); return null; }) ||
    (await state(page));
  await touch(cdp, 'touchEnd', 195, 560);
  await page.screenshot({ path: path.join(shots, 'smoke_drag.png'), scale: 'css' });
  const moved = distance(before.avatar, during.avatar);
  check('a touch drag moves the avatar', moved > 1, `moved ${moved.toFixed(2)} m`);

  // 3. Money earned (by the built-in player) outlives a tab that is killed mid-play, at most a
  //    second old, and then a plain reload.
  await open(page, '?autoplay');
  const earned = await waitFor(page, 'money', (s) => s.money > 0, 240);
  await page.waitForTimeout(1000);
  await page.screenshot({ path: path.join(shots, 'smoke_autoplay.png'), scale: 'css' });
  const aSecondBefore = (await state(page)).money;
  // The tab goes without its flush on leaving, as when it is killed: only what every save
  // copied to IndexedDB by itself is there for the next visit.
  await page.evaluate(() => { Module._restaurant_flush_saves = () => {}; });
  await page.waitForTimeout(1000);
  const page2 = page;
  await open(page2);
  const revived = await waitFor(page2, 'the saved money', (s) => s.money !== undefined && s.frames > 2, 30);
  check('a killed tab keeps the progress of a second before', revived.money >= aSecondBefore && aSecondBefore >= earned.money,
    `${aSecondBefore} a second before the kill, ${revived.money} after`);
  await page2.waitForTimeout(1000);
  const money = (await state(page2)).money;
  await page2.reload();
  await page2.waitForFunction(() => typeof Module !== 'undefined' && Module.restaurantFirstFrameAt !== undefined,
    null, { timeout: 120000 });
  const after = await waitFor(page2, 'the saved money', (s) => s.money !== undefined && s.frames > 2, 30);
  check('a reload keeps the money', after.money === money && money > 0, `${money} before, ${after.money} after`);

  // 4. A data error shows the game's own message in the page: the scene file inside the data
  //    package loses its closing brace on the way to the browser.
  const scene = fs.readFileSync(path.join(here, '../../content/scenes/restaurant.json'));
  const page3 = page;
  await page3.route('**/index.data', async (route) => {
    const body = Buffer.from(await (await route.fetch()).body());
    const at = body.indexOf(scene);
    if (at >= 0) body[at + scene.lastIndexOf('}')] = 0x20;
    await route.fulfill({ status: 200, body, headers: { 'Content-Type': 'application/octet-stream' } });
  });
  await page3.goto(origin + '/?fresh');
  await page3.waitForSelector('#message', { state: 'visible', timeout: 120000 });
  const message = await page3.textContent('#message');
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
