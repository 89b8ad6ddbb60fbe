// Retakes the browser screenshots in docs/screenshots/: the splash, the main menu, a
// run, and the phone app: installed (full screen), turned sideways, under a notch.
//   node tests/web/shots.mjs
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { openGame, start, startRun, until, widget } from './harness.mjs';

const DOCS = fileURLToPath(new URL('../../docs/screenshots', import.meta.url));
const env = await start();
try {
  const phone = () =>
    env.browser.newContext({
      viewport: { width: 390, height: 844 },
      deviceScaleFactor: 1.5,
      isMobile: true,
      hasTouch: true,
    });
  // `before(page)` runs before the game loads (what the phone's screen is like).
  const shoot = async (query, ready, file, before = async () => {}) => {
    const ctx = await phone();
    const page = await ctx.newPage();
    await before(page);
    await openGame(env, query, page);
    await ready(page);
    await page.screenshot({ path: join(DOCS, file) });
    console.log(`shots: ${file}`);
    await ctx.close();
  };
  await shoot('?mute', async () => {}, 'web_splash.png');
  await shoot('?mute', async (page) => {
    await page.waitForFunction(() => window.barong.widget('BtnPlayGame'), null, { timeout: 30000 });
    await page.waitForTimeout(1500);
  }, 'web_menu.png');
  await shoot('?scene=3&seed=1&mute&autoplay&pref=tutorial=6&pref=story=1i', async (page) => {
    await until(page, (s) => s.state === 'Play' && s.distance > 3, 'a run under way', 60000);
  }, 'web_run.png');
  const RUN = '?scene=3&seed=1&mute&autoplay&pref=tutorial=6&pref=story=1i';
  // As the installed app opens: the manifest's full screen.
  await shoot('?mute', async (page) => {
    await widget(page, 'BtnPlayGame');
    await page.waitForTimeout(1500);
  }, 'web_installed.png', async (page) => {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Emulation.setEmulatedMedia', { features: [{ name: 'display-mode', value: 'fullscreen' }] });
  });
  await shoot(RUN.replace('&autoplay', ''), async (page) => {
    await startRun(page);
    await page.waitForTimeout(1000);
    await page.setViewportSize({ width: 844, height: 390 });
    await until(page, (s) => s.state === 'Pause', 'the run paused');
    await page.waitForTimeout(1200);
  }, 'web_sideways.png');
  // A phone with a notch of 47 px and a gesture bar of 34 px, the notch drawn in.
  await shoot(RUN, async (page) => {
    await until(page, (s) => s.state === 'Play' && s.distance > 3, 'a run under way', 60000);
    await page.evaluate(() => {
      const n = document.createElement('div');
      n.style.cssText = 'position:fixed;top:0;left:50%;transform:translateX(-50%);width:160px;' +
        'height:34px;background:#000;border-radius:0 0 18px 18px;z-index:9';
      document.body.appendChild(n);
    });
  }, 'web_notch.png', async (page) => {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34 } });
  });
} finally {
  await env.close();
}
