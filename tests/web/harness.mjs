// Headless Chromium (the system's, driven by playwright-core) on the browser build,
// served from the loopback address.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';

const HERE = fileURLToPath(new URL('.', import.meta.url));
export const OUT = resolve(process.env.BARONG_WEB_OUT || join(HERE, '../../build/web'));

// BARONG_CHROMIUM, else the chromium on PATH; null when there is none.
export function findChromium() {
  if (process.env.BARONG_CHROMIUM) return process.env.BARONG_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  return null;
}

// Why the browser tests cannot run here, or null when they can.
export function missing() {
  if (!existsSync(join(OUT, 'barong.html'))) return `no build in ${OUT} (bash scripts/web.sh)`;
  if (!findChromium()) return 'no chromium on PATH (bash scripts/setup.sh installs it)';
  return null;
}

// `unthrottled`: frames are not held to the display's rate (for the benchmark, where the
// time between frames should be what a frame costs).
export async function start({ unthrottled = false } = {}) {
  const server = await serve(OUT, 0);
  // A closed network: nothing of the browser's own may try to call out, or it waits on
  // connections that never come. Each launch gets a fresh temporary profile. The
  // sandbox needs a user that is not root.
  const browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    chromiumSandbox: process.getuid?.() !== 0,
    args: [
      '--disable-gpu',
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader', // WebGL in software: there is no GPU here
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      ...(unthrottled ? ['--disable-frame-rate-limit', '--disable-gpu-vsync'] : []),
    ],
  });
  const url = `http://127.0.0.1:${server.address().port}/barong.html`;
  return {
    browser,
    url,
    // A phone in portrait, with its own storage (kept across reloads of its pages);
    // `options` change its screen.
    phone: (options = {}) =>
      browser.newContext({
        viewport: { width: 390, height: 844 },
        deviceScaleFactor: 2,
        isMobile: true,
        hasTouch: true,
        ...options,
      }),
    async close() {
      await browser.close();
      await new Promise((ok) => server.close(ok));
    },
  };
}

// Opens the game and waits for its first frame (or the message saying why it cannot
// start, which is thrown). `problems` collects console errors and uncaught exceptions.
export async function openGame(env, query = '', page = null) {
  page = page || (await (await env.phone()).newPage());
  if (!page.problems) {
    page.problems = [];
    page.on('console', (m) => {
      if (m.type() === 'error') page.problems.push(m.text());
    });
    page.on('pageerror', (e) => page.problems.push(String(e)));
  }
  await page.goto(env.url + query);
  await page.waitForFunction(() => window.barongReady || window.barongProblem, null, {
    timeout: 60000,
  });
  const problem = await page.evaluate(() => window.barongProblem);
  if (problem) throw new Error(problem);
  return page;
}

export const status = (page) => page.evaluate(() => window.barong.status());

// Taps the play button (the main menu's, or the gameplay scene's tap-to-play panel) and
// waits for the story or the run.
export async function startRun(page) {
  const at = await widget(page, 'BtnPlayGame');
  await tap(page, at.x, at.y);
  return until(page, (s) => s.state === 'Play' || s.scene === 2, 'the story or the run');
}

// Waits until `pred(status)` holds; returns that status.
export async function until(page, pred, what, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  let s;
  while (Date.now() < end) {
    s = await status(page);
    if (pred(s)) return s;
    await page.waitForTimeout(50);
  }
  throw new Error(`timed out waiting for ${what}; last status: ${JSON.stringify(s)}`);
}

// Where the widget of object NAME is once it shows (CSS pixels in the canvas).
export async function widget(page, name, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    const at = await page.evaluate((n) => window.barong.widget(n), name);
    if (at) return at;
    await page.waitForTimeout(50);
  }
  throw new Error(`no ${name} on the screen within ${timeoutMs / 1000} s`);
}

// A real touch on the canvas at its CSS pixel (x, y), as a finger would.
export async function tap(page, x, y) {
  const box = await page.locator('#canvas').boundingBox();
  await page.touchscreen.tap(box.x + x, box.y + y);
}

// Touch events by hand: Playwright's touchscreen only taps.
export async function swipe(page, dx, dy, steps = 4) {
  const box = await page.locator('#canvas').boundingBox();
  const x = box.x + box.width / 2, y = box.y + box.height * 0.6;
  const cdp = await page.context().newCDPSession(page);
  const at = (i) => [{ x: x + (dx * i) / steps, y: y + (dy * i) / steps, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0) });
  for (let i = 1; i <= steps; ++i) {
    await page.waitForTimeout(16);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(i) });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// Decodes the 8-bit RGB or RGBA PNG a screenshot is: {width, height, channels, pixels}.
export function decodePng(buf) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('latin1', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error('only 8-bit, non-interlaced PNGs');
      channels = { 2: 3, 6: 4 }[data[9]];
      if (!channels) throw new Error(`PNG colour type ${data[9]} is not RGB or RGBA`);
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    pos += 12 + len;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const px = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? px[y * stride + i - channels] : 0;
      const b = y > 0 ? px[(y - 1) * stride + i] : 0;
      const c = y > 0 && i >= channels ? px[(y - 1) * stride + i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][f];
      px[y * stride + i] = (src[i] + pred) & 255;
    }
  }
  return { width, height, channels, pixels: px };
}

// How much of a picture there is: distinct colours (in steps of 16) and the share of
// the most common one.
export function pictureFigures(png) {
  const counts = new Map();
  const n = png.width * png.height;
  for (let i = 0; i < n; ++i) {
    const o = i * png.channels;
    const key = ((png.pixels[o] >> 4) << 8) | ((png.pixels[o + 1] >> 4) << 4) | (png.pixels[o + 2] >> 4);
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  return { colours: counts.size, topShare: Math.max(...counts.values()) / n };
}
