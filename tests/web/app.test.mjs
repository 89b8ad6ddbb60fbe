// The game as a phone's web app: installable, starting offline, a new build taking over
// cleanly, back kept in the game, upright only, buzzing on a hit.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, test } from 'node:test';
import {
  OUT, decodePng, missing, openGame, pictureFigures, start, startRun, status, tap, until, widget,
} from './harness.mjs';
import { serve } from './serve.mjs';

const why = missing();
const FINISH = fileURLToPath(new URL('../../platform/web/finish.mjs', import.meta.url));
const SHOTS = join(OUT, '..', 'web-test');
const RUN = '?scene=3&pref=tutorial=6&pref=story=1i';

describe('the web app on a phone', { skip: why || false }, () => {
  let env;
  before(async () => {
    env = await start();
    mkdirSync(SHOTS, { recursive: true });
  });
  after(async () => env && (await env.close()));

  const withGame = async (query, body, options = {}) => {
    const page = await openGame(env, query, await (await env.phone(options)).newPage());
    try {
      await body(page);
      assert.deepEqual(page.problems, [], 'console errors or uncaught exceptions');
    } finally {
      await page.context().close();
    }
  };

  test('installable: the manifest, its icons drawn from the game, nothing in the way', () =>
    withGame('?mute', async (page) => {
      await page.evaluate(() => navigator.serviceWorker.ready);
      const cdp = await page.context().newCDPSession(page);
      const { url, errors, data } = await cdp.send('Page.getAppManifest');
      assert.deepEqual(errors, []);
      const m = JSON.parse(data);
      assert.equal(m.orientation, 'portrait');
      assert.ok(['fullscreen', 'standalone'].includes(m.display), m.display);
      assert.ok(m.name && m.short_name && m.theme_color && m.background_color && m.start_url);
      const wanted = [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']];
      for (const [sizes, purpose] of wanted) {
        const icon = m.icons.find((i) => i.sizes === sizes && i.purpose === purpose);
        assert.ok(icon, `an icon of ${sizes} for ${purpose}`);
        const res = await page.request.get(new URL(icon.src, url).href);
        const png = decodePng(await res.body());
        assert.equal(`${png.width}x${png.height}`, sizes, icon.src);
        const fig = pictureFigures(png);
        assert.ok(fig.colours > 20 && fig.topShare < 0.7, `${icon.src} is a picture: ${JSON.stringify(fig)}`);
        // A maskable icon fills its square; the others are a disc on a clear ground.
        const corner = png.pixels[3];
        assert.equal(purpose === 'maskable' ? corner === 255 : corner === 0, true, `${icon.src} corner`);
      }
      // A test's browser context is off the record: that one is the context's own doing.
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      const ids = installabilityErrors.map((e) => e.errorId).filter((id) => id !== 'in-incognito');
      assert.deepEqual(ids, []);
    }));

  test('after one visit it starts offline; a new build takes over from the next visit', async () => {
    // A site of its own, so its build can change and its server go away.
    const dir = mkdtempSync(join(tmpdir(), 'barong-site-'));
    cpSync(OUT, dir, { recursive: true });
    let server = await serve(dir, 0);
    const port = server.address().port;
    const site = { url: `http://127.0.0.1:${port}/barong.html` };
    const stop = () => {
      server.closeAllConnections();
      return new Promise((ok) => server.close(ok));
    };
    const phone = await env.phone();
    const cacheOf = (d) => 'barong-' + JSON.parse(readFileSync(join(d, 'build.json'), 'utf8')).build;
    const caches = (page) => page.evaluate(() => caches.keys().then((k) => k.filter((n) => n.startsWith('barong-'))));
    try {
      const page = await openGame(site, '?mute', await phone.newPage());
      await page.waitForFunction(() => navigator.serviceWorker.controller, null, { timeout: 30000 });
      const first = cacheOf(dir);
      assert.deepEqual(await caches(page), [first]);
      // What the page asks for by its build is what was cached of it.
      assert.match(await page.evaluate(() => document.querySelector('script[src^="barong.js"]').src), new RegExp(`v=${first.slice(7)}`));

      await stop();
      await page.reload();
      await page.waitForFunction(() => window.barongReady || window.barongProblem, null, { timeout: 60000 });
      assert.equal(await page.evaluate(() => fetch('/not-cached').then(() => 'online', () => 'offline')), 'offline');
      page.problems.length = 0; // the browser's own line about that fetch
      await widget(page, 'BtnPlayGame');
      await page.waitForTimeout(500);
      const fig = pictureFigures(decodePng(await page.screenshot({ path: join(SHOTS, 'offline.png') })));
      assert.ok(fig.colours > 40 && fig.topShare < 0.8, `the menu offline: ${JSON.stringify(fig)}`);

      // The next build: another page (a mark in its head), finished as the build does.
      const html = readFileSync(join(dir, 'barong.html'), 'utf8');
      writeFileSync(join(dir, 'barong.html'), html.replace('<head>', '<head><meta name="build" content="next">'));
      execFileSync(process.execPath, [FINISH, dir]);
      const next = cacheOf(dir);
      assert.notEqual(next, first);
      server = await serve(dir, port);
      const mark = () => page.evaluate(() => document.querySelector('meta[name=build]')?.content ?? null);

      // This visit still runs the build it started with, whole, while the next one loads.
      await page.reload();
      await page.waitForFunction(() => window.barongReady, null, { timeout: 60000 });
      assert.equal(await mark(), null);
      console.log('DEBUG', await page.evaluate(async () => { const r = await navigator.serviceWorker.getRegistration(); await new Promise((ok) => setTimeout(ok, 3000)); const u = 'x'; return JSON.stringify({ u, a: r.active && r.active.state, w: !!r.waiting, i: r.installing && r.installing.state }); }), page.problems);
      const end = Date.now() + 30000;
      while (JSON.stringify(await caches(page)) !== JSON.stringify([next]) && Date.now() < end)
        await page.waitForTimeout(100);
      assert.deepEqual(await caches(page), [next], 'the old build\'s cache gone, the new one in');

      await page.reload();
      await page.waitForFunction(() => window.barongReady || window.barongProblem, null, { timeout: 60000 });
      assert.equal(await mark(), 'next');
      await widget(page, 'BtnPlayGame');
      assert.deepEqual(page.problems, []);
    } finally {
      await phone.close();
      await stop();
      rmSync(dir, { recursive: true, force: true });
    }
  });

  test('back pauses a run, and on the main menu closes what is open or asks first', async () => {
    await withGame(RUN + '&mute', async (page) => {
      await startRun(page);
      const length = await page.evaluate(() => history.length);
      await page.goBack();
      const s = await until(page, (s) => s.state === 'Pause', 'the run paused');
      assert.equal(s.timeScale, 0);
      assert.match(page.url(), /barong\.html\?scene=3/, 'still in the game');
      assert.equal(await page.evaluate(() => history.length), length, 'no entry piles up');
    });
    await withGame('?mute', async (page) => {
      await widget(page, 'BtnPlayGame');
      await tap(page, 20, 20); // a tap on nothing: the page has been touched
      const shows = (name) => page.evaluate((n) => window.barong.widget(n) !== null, name);
      await page.goBack();
      const end = Date.now() + 10000;
      while (!(await shows('BtnCancel')) && Date.now() < end) await page.waitForTimeout(50);
      assert.ok(await shows('BtnCancel'), 'the question before leaving');
      await page.goBack();
      const end2 = Date.now() + 10000;
      while ((await shows('BtnCancel')) && Date.now() < end2) await page.waitForTimeout(50);
      assert.equal(await shows('BtnCancel'), false, 'a second back closes the question');
      assert.match(page.url(), /barong\.html/);
    });
  });

  test('turned sideways, the run pauses under "putar ponsel"', () =>
    withGame(RUN + '&mute', async (page) => {
      await startRun(page);
      assert.equal(await page.locator('#turn').isVisible(), false);
      await page.setViewportSize({ width: 844, height: 390 });
      await page.locator('#turn').waitFor({ state: 'visible' });
      assert.match(await page.locator('#turn').innerText(), /putar ponsel/);
      await until(page, (s) => s.state === 'Pause', 'the run paused');
      await page.screenshot({ path: join(SHOTS, 'sideways.png') });
      await page.setViewportSize({ width: 390, height: 844 });
      await page.locator('#turn').waitFor({ state: 'hidden' });
      assert.equal((await status(page)).state, 'Pause', 'upright again, it waits for the player');
    }));

  test('a hit and the loss buzz, unless the effects are silenced', async () => {
    const cases = [
      ['', [[40], [90, 60, 180]]],
      ['&pref=sfxVolume=0', []],
    ];
    for (const [prefs, buzzes] of cases) {
      const phone = await env.phone();
      await phone.addInitScript(() => {
        window.buzzes = [];
        navigator.vibrate = (p) => (window.buzzes.push([].concat(p)), true);
      });
      const page = await openGame(env, RUN + '&lives=2&mute' + prefs, await phone.newPage());
      try {
        await startRun(page);
        // Nobody steers: the obstacles cost both lives.
        await until(page, (s) => s.result === 'dead', 'the run lost', 60000);
        await page.waitForTimeout(200);
        assert.deepEqual(await page.evaluate(() => window.buzzes), buzzes, prefs || 'sound on');
      } finally {
        await phone.close();
      }
    }
  });

  test('under a notch the top bar and the pause button keep to the safe area', async () => {
    const top = async (inset) => {
      let at;
      await withGame(RUN + '&mute', async (page) => {
        const cdp = await page.context().newCDPSession(page);
        await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: inset, bottom: inset / 2 } });
        await startRun(page);
        await widget(page, 'BtnPause');
        const s = await until(page, (s) => s.insets[0] === inset * 2, 'the insets passed on');
        assert.deepEqual(s.insets, [inset * 2, 0, inset, 0], 'drawing-buffer pixels at 2x');
        const rects = await page.evaluate(() => window.barong.widgets(['BtnPause', 'ScoreBox', 'CoinBox']));
        at = Object.fromEntries(rects.map((r) => [r.name, r.rect.y]));
        assert.equal(Object.keys(at).length, 3, JSON.stringify(rects));
        for (const [name, y] of Object.entries(at)) assert.ok(y >= inset, `${name} at ${y}, under a ${inset} px notch`);
        if (inset) await page.screenshot({ path: join(SHOTS, 'notch.png') });
      });
      return at;
    };
    const open = await top(0), notched = await top(44);
    for (const name of Object.keys(open))
      assert.ok(notched[name] > open[name] + 20, `${name} moved down: ${open[name]} -> ${notched[name]}`);
  });

  test('on a 360 x 800 phone every button and slider takes a thumb', async () => {
    const phone = { viewport: { width: 360, height: 800 } };
    const seen = new Set();
    // Every button on the screen at least 48 CSS px tall, every slider's touch area too.
    const check = async (page, screen) => {
      await page.waitForTimeout(400);
      const all = await page.evaluate(() => window.barong.widgets());
      assert.ok(all.length > 0, `${screen}: something to press`);
      for (const w of all) {
        const h = w.kind === 'slider' ? w.touch.h : w.rect.h;
        assert.ok(h >= 48, `${screen}: ${w.kind} ${w.name} is ${h.toFixed(1)} px tall`);
        seen.add(w.name);
      }
      return all;
    };
    const press = async (page, name) => {
      const at = await widget(page, name);
      await tap(page, at.x, at.y);
    };
    await withGame('?mute', async (page) => {
      await widget(page, 'BtnPlayGame');
      await check(page, 'main menu');
      for (const [open, close] of [['BtnCharacters', 'BtnCloseCharacters'], ['BtnQuit', 'BtnCancel'], ['BtnSettings', null]]) {
        await press(page, open);
        await widget(page, close || 'BtnCloseSettings');
        await check(page, open);
        if (close) await press(page, close);
      }
      // A slider dragged from the edge of its touch area, off the drawn bar.
      const bar = (await check(page, 'settings')).find((w) => w.name === 'masterSlider');
      assert.ok(bar.touch.h > bar.rect.h + 20, JSON.stringify(bar));
      const box = await page.locator('#canvas').boundingBox();
      const y = box.y + bar.touch.y + 3, x = (f) => box.x + bar.rect.x + bar.rect.w * f;
      const cdp = await page.context().newCDPSession(page);
      const touch = (type, f) =>
        cdp.send('Input.dispatchTouchEvent', { type, touchPoints: f === null ? [] : [{ x: x(f), y, id: 1 }] });
      await touch('touchStart', 0.8);
      for (const f of [0.6, 0.4, 0.25]) {
        await page.waitForTimeout(50);
        await touch('touchMove', f);
      }
      await touch('touchEnd', null);
      const s = await until(page, (s) => Math.abs(s.saved.masterVolume - 0.25) < 0.03, 'the volume dragged to a quarter');
      assert.ok(s.mixer.MasterVolume < -5, JSON.stringify(s.mixer));
    }, phone);
    await withGame(RUN + '&lives=1&mute', async (page) => {
      await widget(page, 'BtnSettings');
      await check(page, 'home');
      await startRun(page);
      await widget(page, 'BtnPause');
      await check(page, 'run');
      await press(page, 'BtnPause');
      await widget(page, 'BtnResume');
      await check(page, 'pause');
      await press(page, 'BtnSettings');
      await widget(page, 'masterSlider');
      await check(page, 'pause settings');
      await press(page, 'BtnCloseSettings');
      await press(page, 'BtnResume');
      await until(page, (s) => s.result === 'dead', 'the run lost', 60000);
      await widget(page, 'BtnMainMenu');
      await check(page, 'game over');
    }, phone);
    for (const name of ['BtnPlayGame', 'BtnQuit', 'BtnExit', 'masterSlider', 'BtnPause', 'BtnResume', 'BtnContinue'])
      assert.ok(seen.has(name), `${name} was measured`);
  });

  test('the sound plays off the main thread, with no gap through 50 ms frames', () =>
    withGame('?pref=tutorial=6&pref=story=1i', async (page) => {
      await widget(page, 'BtnPlayGame');
      await tap(page, 20, 20); // sound may start with this tap
      await until(page, (s) => s.audio && s.audioWorklet, 'sound through the worklet');
      await page.waitForTimeout(1000);
      const before = await status(page);
      assert.equal(before.audioGaps, 0, 'no gap at the usual pace');
      // Five frames held up by 50 ms each, as a phone's slow frame would.
      for (let i = 0; i < 5; ++i) {
        await page.evaluate(() => {
          const t = performance.now();
          while (performance.now() - t < 50);
        });
        await page.waitForTimeout(300);
      }
      const after = await status(page);
      assert.ok(after.frame > before.frame + 5, 'frames went on');
      assert.equal(after.audioGaps, 0, 'no gap after the slow frames');
    }));

  test('the drawing buffer follows a 3x screen', () =>
    withGame('?mute', async (page) => {
      await widget(page, 'BtnPlayGame');
      assert.deepEqual((await status(page)).canvas, [1080, 2400]);
    }, { viewport: { width: 360, height: 800 }, deviceScaleFactor: 3 }));
});
