// The browser build in a real (headless) Chromium on a phone-sized page: it starts,
// draws, takes taps, swipes and keys, pauses when it loses the page, and keeps its
// saves across a reload.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  OUT, decodePng, missing, openGame, pictureFigures, start, status, swipe, tap, until,
} from './harness.mjs';

const why = missing();
if (why) console.log(`web tests skipped: ${why}`);
const SHOTS = join(OUT, '..', 'web-test');

// The play button: the main menu's, or the gameplay scene's tap-to-play panel.
async function playButton(page) {
  const end = Date.now() + 30000;
  let at = null;
  while (!at && Date.now() < end) {
    at = await page.evaluate(() => window.barong.widget('BtnPlayGame'));
    if (!at) await page.waitForTimeout(100);
  }
  assert.ok(at, 'no BtnPlayGame on the screen within 30 s');
  return at;
}

async function startRun(page) {
  const at = await playButton(page);
  await tap(page, at.x, at.y);
  return until(page, (s) => s.state === 'Play' || s.scene === 2, 'the story or the run');
}

describe('the game in Chromium', { skip: why || false }, () => {
  let env;
  before(async () => {
    env = await start();
    mkdirSync(SHOTS, { recursive: true });
  });
  after(async () => env && (await env.close()));

  // Opens the game on a fresh phone and closes it after `body`, so no page of an
  // earlier test keeps drawing in the background.
  const withGame = async (query, body) => {
    const page = await openGame(env, query);
    try {
      await body(page);
      assert.deepEqual(page.problems, [], 'console errors or uncaught exceptions');
    } finally {
      await page.context().close();
    }
  };

  test('loads without console errors and draws a portrait picture', () =>
    withGame('?check-gl', async (page) => {
      const first = await status(page);
      await playButton(page);
      await page.waitForTimeout(500);
      const img = decodePng(await page.screenshot({ path: join(SHOTS, 'first_screen.png') }));
      assert.ok(img.height > img.width, `portrait: ${img.width}x${img.height}`);
      const fig = pictureFigures(img);
      assert.ok(fig.colours > 40 && fig.topShare < 0.8, `not a blank: ${JSON.stringify(fig)}`);
      const s = await status(page);
      // The drawing buffer follows the page at the device's pixel ratio (2, under the cap).
      assert.deepEqual(s.canvas, [780, 1688]);
      if (first.scene === 0) assert.equal(s.scene, 1, 'the splash hands over to the main menu');
    }));

  test('a tap on the play button reaches the story or the run', () =>
    withGame('?check-gl', async (page) => {
      const s = await startRun(page);
      assert.ok(s.scene === 2 || (s.scene === 3 && s.state === 'Play'), JSON.stringify(s));
    }));

  test('swipes and keys move the hero; losing the page pauses the run', () =>
    withGame('?check-gl&scene=3&pref=tutorial=6&pref=story=1i', async (page) => {
      await startRun(page);
      // The left lane of this track stays clear for the first few units of distance.
      await swipe(page, -120, 0);
      let s = await until(page, (s) => s.heroX < -1.2, 'the hero in the left lane');
      assert.equal(s.lane, 'Left');
      await page.keyboard.press('KeyW');
      await until(page, (s) => s.heroY > 0.5, 'the hero in the air');
      await page.screenshot({ path: join(SHOTS, 'run.png') });
      // What a phone does when another app comes to the front.
      await page.evaluate(() => window.dispatchEvent(new Event('blur')));
      s = await until(page, (s) => s.state === 'Pause', 'the run paused');
      assert.equal(s.timeScale, 0);
    }));

  test('a reload keeps the saved progress', () =>
    withGame('', async (page) => {
      // Progress: the story seen to its end (or, before there is a story, the run begun).
      const s = await startRun(page);
      if (s.scene === 2) {
        for (let i = 0; i < 40; ++i) {
          const end = await page.evaluate(() => window.barong.widget('BtnToGamePlay'));
          const next = end || (await page.evaluate(() => window.barong.widget('BtnTapToNext')));
          if (next) await tap(page, next.x, next.y);
          if (end) break;
          await page.waitForTimeout(300);
        }
        await until(page, (s) => s.saved.story === 1, 'the story recorded as seen');
      }
      const { saved } = await until(page, (s) => s.savesSettled, 'the saves in the storage');
      assert.ok(Object.keys(saved).length > 0, 'the game saved something');
      await page.reload();
      await page.waitForFunction(() => window.barongReady);
      const again = await status(page);
      for (const [k, v] of Object.entries(saved)) assert.equal(again.saved[k], v, `saved "${k}"`);
    }));

  test('a bad address says what is wrong on the page', async () => {
    const cases = [
      ['?scene=99', /scene 99 is not in the scene table/],
      ['?seed=-1', /--seed/],
      ['?shout=1', /unknown option '--shout'/],
    ];
    for (const [query, message] of cases) {
      const phone = await env.phone();
      await assert.rejects(openGame(env, query, await phone.newPage()), message, query);
      await phone.close();
    }
  });
});
