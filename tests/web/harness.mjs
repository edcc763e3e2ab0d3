// What the browser tests share: a static server for build/web on 127.0.0.1, Debian's
// chromium through playwright-core at a phone's size with touch, real touch gestures
// through the DevTools protocol, and the page's probe (window.match3, match3_probe).
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);

export const root = process.env.MATCH3_ROOT;
export const shots = process.env.MATCH3_SHOTS;
export const phone = { width: 390, height: 844 };

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

/// Serves `folder` on 127.0.0.1 at a free port; resolves to { url, close }.
export function serve(folder) {
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = join(folder, path === '/' ? 'index.html' : path);
    if (!file.startsWith(folder)) { response.writeHead(403).end(); return; }
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((done) => server.close(done)),
      });
    });
  });
}

/// Debian's chromium, headless, drawing WebGL in software.
export async function launch() {
  let chromium;
  try {
    ({ chromium } = require('playwright-core'));
  } catch (error) {
    throw new Error(`playwright-core is missing (NODE_PATH=${process.env.NODE_PATH}): ${error.message}`);
  }
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
           '--autoplay-policy=no-user-gesture-required'],
  });
}

/// A phone's browser: 390 x 844, touch, mobile layout. Each frame's time is recorded
/// (window.match3Frames) from the start of the navigation.
export async function phoneContext(browser) {
  const context = await browser.newContext({
    viewport: phone, isMobile: true, hasTouch: true, deviceScaleFactor: 1,
  });
  await context.addInitScript(() => {
    window.match3Frames = [];
    const tick = (t) => { window.match3Frames.push(t); requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  return context;
}

/// Waits until the game drew its first frame; returns its time in ms since navigation.
export async function waitReady(page, timeout = 60000) {
  await page.waitForFunction(() => (window.match3 && (window.match3.ready > 0 || window.match3.error)),
                             null, { timeout });
  const error = await page.evaluate(() => window.match3.error);
  if (error) throw new Error(`the page failed: ${error}`);
  return page.evaluate(() => window.match3.ready);
}

/// The game's own account of itself (see match3_probe in src/app/web_main.cpp).
export async function probe(page) {
  return JSON.parse(await page.evaluate(() => UTF8ToString(Module._match3_probe())));
}

/// Polls the probe until `done(probe)` holds; throws with the last probe after `timeout` ms.
export async function waitProbe(page, done, what, timeout = 30000) {
  const end = Date.now() + timeout;
  let last = {};
  while (Date.now() < end) {
    last = await probe(page);
    if (done(last)) return last;
    await page.waitForTimeout(50);
  }
  throw new Error(`timed out waiting for ${what}; the game reported ${JSON.stringify(last)}`);
}

/// A finger put down at `from`, slid to `to` in `steps` moves, and lifted: real touch
/// events, as a phone sends them. `during` runs after the last move, finger still down.
export async function swipe(page, from, to, { steps = 6, stepMs = 16, during } = {}) {
  const cdp = await page.context().newCDPSession(page);
  const point = ([x, y]) => ({ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point(from)] });
  for (let i = 1; i <= steps; ++i) {
    await page.waitForTimeout(stepMs);
    const at = [from[0] + (to[0] - from[0]) * i / steps, from[1] + (to[1] - from[1]) * i / steps];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [point(at)] });
  }
  if (during) await during();
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

/// The longest gap between two animation frames from `fromMs` to `toMs` after navigation.
export async function longestFrame(page, fromMs, toMs) {
  return page.evaluate(([a, b]) => {
    const t = window.match3Frames.filter((x) => x >= a && x <= b);
    let worst = 0;
    for (let i = 1; i < t.length; ++i) worst = Math.max(worst, t[i] - t[i - 1]);
    return { worst, frames: t.length };
  }, [fromMs, toMs]);
}
