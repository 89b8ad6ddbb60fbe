// The browser build in a real (headless) Chromium on a phone-sized page: it starts,
// draws, takes taps, swipes and keys, pauses when it loses the page, and keeps its
// saves across a reload.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  OUT, decodePng, missing, openGame, pictureFigures, start, startRun, status, swipe, tap, until,
  widget,
} from './harness.mjs';

const why = missing();
if (why) console.log(`web tests skipped: ${why}`);
const SHOTS = join(OUT, '..', 'web-test');

// The play button: the main menu's, or the gameplay scene's tap-to-play panel.
const playButton = (page) => widget(page, 'BtnPlayGame');

describe('the game in Chromium', { skip: why || false }, () => {
  let env;
  before(async () => {
    env = await start();
    mkdirSync(SHOTS, { recursive: true });
  });
  after(async () => env && (await env.close()));

  // Opens the game on a fresh phone and closes it after `body`, so no page of an
  // earlier test keeps drawing in the background.
  const withGame = async (query, body, context = null) => {
    const page = await openGame(env, query, context && (await context.newPage()));
    try {
      await body(page);
      assert.deepEqual(page.problems, [], 'console errors or uncaught exceptions');
    } finally {
      await page.context().close();
    }
  };

  // A screenshot of the page: portrait, and a picture rather than a blank.
  const assertPicture = async (page, file) => {
    const img = decodePng(await page.screenshot({ path: join(SHOTS, file) }));
    assert.ok(img.height > img.width, `${file}: portrait, not ${img.width}x${img.height}`);
    const fig = pictureFigures(img);
    assert.ok(fig.colours > 40 && fig.topShare < 0.8, `${file}: not a blank: ${JSON.stringify(fig)}`);
  };

  test('loads without console errors and draws the splash and the main menu', () =>
    withGame('?check-gl', async (page) => {
      const first = await status(page);
      if (first.scene === 0) await assertPicture(page, 'splash.png');
      await playButton(page);
      await page.waitForTimeout(500);
      await assertPicture(page, 'menu.png');
      const s = await status(page);
      // The drawing buffer follows the page at the device's pixel ratio (2, under the cap).
      assert.deepEqual(s.canvas, [780, 1688]);
      if (first.scene === 0) assert.equal(s.scene, 1, 'the splash hands over to the main menu');
    }));

  test('a tap on the play button reaches the story or the run, and starts the sound', () =>
    withGame('?check-gl', async (page) => {
      const s = await startRun(page);
      assert.ok(s.scene === 2 || (s.scene === 3 && s.state === 'Play'), JSON.stringify(s));
      // Browsers let sound start only with a tap: this one was it.
      await until(page, (s) => s.audio, 'the sound running');
    }));

  test('a mouse click on a desktop plays as well', async () => {
    const desktop = await env.browser.newContext({ viewport: { width: 1280, height: 720 } });
    await withGame('?mute', async (page) => {
      const at = await playButton(page);
      const box = await page.locator('#canvas').boundingBox();
      // A 9:16 column in the middle of the wide page.
      assert.ok(Math.abs(box.width / box.height - 9 / 16) < 0.01, JSON.stringify(box));
      await page.mouse.click(box.x + at.x, box.y + at.y);
      await until(page, (s) => s.state === 'Play' || s.scene === 2, 'the story or the run');
    }, desktop);
  });

  test('swipes and keys move the hero; losing the page pauses the run', () =>
    withGame('?check-gl&scene=3&seed=1&pref=tutorial=6&pref=story=1i', async (page) => {
      await startRun(page);
      // The left lane of this track stays clear for the first few units of distance.
      await swipe(page, -120, 0);
      let s = await until(page, (s) => s.heroX < -1.2, 'the hero in the left lane');
      assert.equal(s.lane, 'Left');
      await page.keyboard.press('KeyW');
      await until(page, (s) => s.heroY > 0.5, 'the hero in the air');
      await assertPicture(page, 'run.png');
      // What a phone does when another app comes to the front.
      await page.evaluate(() => window.dispatchEvent(new Event('blur')));
      s = await until(page, (s) => s.state === 'Pause', 'the run paused');
      assert.equal(s.timeScale, 0);
    }));

  test('an interface that stays the same is kept on the page, not drawn again', () =>
    withGame('?mute&scene=3&seed=1&autoplay&pref=tutorial=6&pref=story=1i', async (page) => {
      await until(page, (s) => s.state === 'Play', 'the run', 60000);
      await page.evaluate(() => window.barong.frameStats(true));
      await page.waitForTimeout(1000);
      const running = await page.evaluate(() => window.barong.frameStats());
      // The score and the bars move: drawn now and then, not every frame.
      assert.ok(running.interfaceDrawn > 0 && running.interfaceDrawn < 1, JSON.stringify(running));
      await page.evaluate(() => window.dispatchEvent(new Event('blur')));
      await until(page, (s) => s.state === 'Pause', 'the run paused');
      const at = await widget(page, 'BtnResume');
      await page.waitForTimeout(500);
      const panel = { x: Math.round(at.x) - 20, y: Math.round(at.y) - 10, width: 40, height: 20 };
      const box = await page.locator('#canvas').boundingBox();
      const clip = { ...panel, x: panel.x + box.x, y: panel.y + box.y };
      const first = await page.screenshot({ clip });
      await page.evaluate(() => window.barong.frameStats(true));
      await page.waitForTimeout(1000);
      const paused = await page.evaluate(() => window.barong.frameStats());
      assert.ok(paused.frames > 10 && paused.interfaceDrawn === 0, JSON.stringify(paused));
      // A second on, the panel is still on the page as it was drawn.
      assert.ok(first.equals(await page.screenshot({ clip })), 'the resume button as it was');
      await tap(page, at.x, at.y);
      await until(page, (s) => s.state === 'Play', 'the run again');
    }));

  test('a reload keeps the saved progress', () =>
    withGame('', async (page) => {
      // Progress: the story seen to its end (or, before there is a story, the run begun).
      const s = await startRun(page);
      if (s.scene === 2) {
        // The end panel may still be sliding in when its button first shows, so a tap can
        // miss it: tap again until the story is recorded, as a player would.
        for (let i = 0; i < 60; ++i) {
          const now = await status(page);
          if (now.saved.story === 1 || now.scene !== 2) break;
          const end = await page.evaluate(() => window.barong.widget('BtnToGamePlay'));
          const next = end || (await page.evaluate(() => window.barong.widget('BtnTapToNext')));
          if (next) await tap(page, next.x, next.y);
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

  test('a lost run goes on after the advertisement', () =>
    withGame('?scene=3&seed=1&pref=tutorial=6&pref=story=1i&lives=1&ad-length=1&mute', async (page) => {
      await startRun(page);
      // Nobody steers: the first obstacle ends the run.
      await until(page, (s) => s.result === 'dead' && s.ad.button, 'the continue offer', 60000);
      const offer = await widget(page, 'BtnContinue');
      await tap(page, offer.x, offer.y);
      await until(page, (s) => s.ad.card, 'the advertisement');
      // Once it has played, the advertisement offers its close button.
      const close = await widget(page, 'BtnCloseAd');
      await tap(page, close.x, close.y);
      const s = await until(page, (s) => s.state === 'Play', 'the run going on');
      assert.equal(s.lives, 1);
      assert.ok(s.immune, 'under the shield the reward gives');
    }));

  test('a hidden page stops its frames; a lost WebGL context comes back drawn', () =>
    withGame('?mute', async (page) => {
      await playButton(page);
      const setHidden = (hidden) =>
        page.evaluate((h) => {
          Object.defineProperty(document, 'hidden', { value: h, configurable: true });
          Object.defineProperty(document, 'visibilityState', {
            value: h ? 'hidden' : 'visible',
            configurable: true,
          });
          document.dispatchEvent(new Event('visibilitychange'));
        }, hidden);
      await setHidden(true);
      await page.waitForTimeout(200);
      const hidden = await status(page);
      await page.waitForTimeout(500);
      assert.equal((await status(page)).frame, hidden.frame, 'no frames while hidden');
      await setHidden(false);
      const back = await until(page, (s) => s.frame > hidden.frame + 5, 'frames again');
      assert.ok(back.t - hidden.t < 0.5, `the time away is not game time: ${back.t - hidden.t}`);

      // Phones take the GL context of a page in the background, and give it back empty.
      await page.evaluate(() => {
        const gl = document.getElementById('canvas').getContext('webgl2');
        window.loseContext = gl.getExtension('WEBGL_lose_context');
        window.loseContext.loseContext();
      });
      await page.waitForTimeout(100);
      const lost = await status(page);
      await page.waitForTimeout(300);
      assert.equal((await status(page)).frame, lost.frame, 'no frames without a context');
      await page.evaluate(() => window.loseContext.restoreContext());
      const restored = await status(page);
      await until(page, (s) => s.frame > restored.frame + 10, 'frames after the restore');
      await assertPicture(page, 'restored.png');
    }));

  test('the exit button ends the game with a note on the page', () =>
    withGame('?mute', async (page) => {
      await playButton(page);
      for (const name of ['BtnQuit', 'BtnExit']) {
        const at = await widget(page, name);
        await tap(page, at.x, at.y);
      }
      await page.waitForFunction(() => window.barongClosed === true);
      const frame = (await status(page)).frame;
      await page.waitForTimeout(300);
      assert.equal((await status(page)).frame, frame, 'no frames after the end');
      assert.match(await page.locator('#note').innerText(), /Terima kasih/);
    }));

  test('a bad address says what is wrong on the page', async () => {
    const cases = [
      ['?scene=99', /scene 99 is not in the scene table/],
      ['?seed=-1', /--seed/],
      ['?shout=1', /unknown option '--shout'/],
      // Decimals are read here by a stand-in for the missing std::from_chars: as strict.
      ['?ad-length=0x10', /--ad-length/],
      ['?pref=sfxVolume=+0.5', /is not a number/],
      ['?pref=sfxVolume=%200.5', /is not a number/],
    ];
    for (const [query, message] of cases) {
      const phone = await env.phone();
      await assert.rejects(openGame(env, query, await phone.newPage()), message, query);
      await phone.close();
    }
  });
});
