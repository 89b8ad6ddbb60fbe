// Headless Chromium (the system's, driven by playwright-core) on the browser build,
// served from the loopback address.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';

export const OUT = resolve(process.env.BARONG_WEB_OUT || join(import.meta.dirname, '../../build/web'));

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

export async function start() {
  const server = await serve(OUT, 0);
  const profile = mkdtempSync(join(tmpdir(), 'barong-chromium-'));
  // A closed network: nothing of the browser's own may try to call out, or it waits on
  // connections that never come. The sandbox needs a user that is not root.
  const browser = await chromium.launchPersistentContext(profile, {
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
      '--autoplay-policy=no-user-gesture-required',
    ],
    // A phone in portrait.
    viewport: { width: 390, height: 844 },
    deviceScaleFactor: 2,
    isMobile: true,
    hasTouch: true,
  });
  const url = `http://127.0.0.1:${server.address().port}/barong.html`;
  return {
    browser,
    url,
    async close() {
      await browser.close();
      await new Promise((ok) => server.close(ok));
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Opens the game and waits for its first frame. `problems` collects console errors and
// uncaught exceptions from then on.
export async function openGame(env, query = '', page = null) {
  page = page || (await env.browser.newPage());
  if (!page.problems) {
    page.problems = [];
    page.on('console', (m) => {
      if (m.type() === 'error') page.problems.push(m.text());
    });
    page.on('pageerror', (e) => page.problems.push(String(e)));
  }
  await page.goto(env.url + query);
  await page.waitForFunction(() => window.barongReady === true, null, { timeout: 60000 });
  return page;
}

export const status = (page) => page.evaluate(() => window.barong.status());

// Waits until `pred(status)` holds; returns that status.
export async function until(page, pred, what, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  let s;
  while (Date.now() < end) {
    s = await status(page);
    if (pred(s)) return s;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}; last status: ${JSON.stringify(s)}`);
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
