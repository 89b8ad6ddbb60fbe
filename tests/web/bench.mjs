// A played minute in headless Chromium (WebGL in software): the autopilot plays, the
// page measures. Then its floor in the same browser: a WebGL 2 page that only clears a
// canvas of the game's drawing-buffer size, with the game's context attributes, measured
// the same way (time between frames). Frames are not held to the display's rate here,
// so the time between them is what a frame costs. Prints one JSON line: the game's time
// between frames (median, 95th percentile), its own share of each frame (tick and draw
// calls, not the GPU's work), the floor's, and the game's median over the floor's.
//   node tests/web/bench.mjs [SECONDS]
import { openGame, start, until } from './harness.mjs';

const seconds = Number(process.argv[2] || 60);
const floorSeconds = Math.min(15, seconds);

// The floor: the canvas as the game's page makes it (full page, opaque, depth, no
// antialiasing), cleared every frame; medians as the game's page reports them.
const floorPage = (width, height) => `<!doctype html>
<html><body style="margin:0;background:#000;overflow:hidden">
<canvas id="c" style="display:block;width:100vw;height:100vh"></canvas>
<script>
const c = document.getElementById('c');
c.width = ${width};
c.height = ${height};
const gl = c.getContext('webgl2', { alpha: false, depth: true, stencil: false, antialias: false,
  premultipliedAlpha: false, powerPreference: 'high-performance' });
const ms = [];
let last = -1;
function frame(now) {
  if (last >= 0) ms.push(now - last);
  last = now;
  gl.viewport(0, 0, c.width, c.height);
  gl.clearColor(0.98, 0.84, 0.66, 1);
  gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
const pct = (v, p) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length ? s[Math.min(s.length - 1, Math.round(p * (s.length - 1)))] : 0;
};
window.floorStats = (reset) => {
  const out = { frames: ms.length, medianMs: pct(ms, 0.5), p95Ms: pct(ms, 0.95),
    width: c.width, height: c.height, webgl2: !!gl };
  if (reset) ms.length = 0;
  return out;
};
</script></body></html>`;

const env = await start({ unthrottled: true });
try {
  const page = await openGame(env, '?seed=1&autoplay&mute&pref=tutorial=6&pref=story=1i');
  await until(page, (s) => s.state === 'Play', 'the run', 60000);
  await page.evaluate(() => window.barong.frameStats(true));
  await page.waitForTimeout(seconds * 1000);
  const stats = await page.evaluate(() => window.barong.frameStats());
  const s = await page.evaluate(() => window.barong.status());
  await page.context().close();

  const floor = await (await env.phone()).newPage();
  await floor.setContent(floorPage(stats.width, stats.height));
  await floor.waitForTimeout(1000);
  await floor.evaluate(() => window.floorStats(true));
  await floor.waitForTimeout(floorSeconds * 1000);
  const f = await floor.evaluate(() => window.floorStats());
  if (!f.webgl2) throw new Error('the floor page has no WebGL 2');
  console.log(
    JSON.stringify({
      seconds,
      ...stats,
      state: s.state,
      distance: s.distance,
      floorMedianMs: f.medianMs,
      floorP95Ms: f.p95Ms,
      floorFrames: f.frames,
      medianOverFloor: f.medianMs > 0 ? Number((stats.medianMs / f.medianMs).toFixed(2)) : null,
      p95OverMedian: stats.medianMs > 0 ? Number((stats.p95Ms / stats.medianMs).toFixed(2)) : null,
    }),
  );
} finally {
  await env.close();
}
