// Retakes the browser screenshots in docs/screenshots/: the splash, the main menu and
// a run.
//   node tests/web/shots.mjs
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { openGame, start, until } from './harness.mjs';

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
  const shoot = async (query, ready, file) => {
    const ctx = await phone();
    const page = await openGame(env, query, await ctx.newPage());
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
} finally {
  await env.close();
}
