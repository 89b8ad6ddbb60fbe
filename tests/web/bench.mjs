// A played minute in headless Chromium (WebGL in software): the autopilot plays, the
// page measures. Prints one JSON line: time between frames (median, 95th percentile)
// and the game's own share of each frame (tick and draw calls, not the GPU's work).
//   node tests/web/bench.mjs [SECONDS]
import { openGame, start, until } from './harness.mjs';

const seconds = Number(process.argv[2] || 60);
const env = await start();
try {
  const page = await openGame(env, '?seed=1&autoplay&mute&pref=tutorial=6&pref=story=1i');
  await until(page, (s) => s.state === 'Play', 'the run', 60000);
  await page.evaluate(() => window.barong.frameStats(true));
  await page.waitForTimeout(seconds * 1000);
  const stats = await page.evaluate(() => window.barong.frameStats());
  const s = await page.evaluate(() => window.barong.status());
  console.log(JSON.stringify({ seconds, ...stats, state: s.state, distance: s.distance }));
} finally {
  await env.close();
}
