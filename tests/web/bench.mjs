// A played stretch in headless Chromium (WebGL in software): the autopilot plays, the
// page measures. Its floor in the same browser: a WebGL 2 page that only clears a canvas
// of the game's drawing-buffer size, placed and styled as the game's canvas, with the
// game's context attributes, measured the same way (time between frames). The two take
// turns, ROUNDS times, in the same browser, so a change in the machine's load falls on
// both. Frames are not held to the display's rate here, so the time between them is what
// a frame costs. Prints one JSON line a round and one for the whole: the game's time
// between frames (median, 95th percentile), its own share of each frame (tick and GL
// calls, not the GPU's work), the floor's, and the game's median over the floor's; the
// whole's figures are the medians of the rounds'.
//   node tests/web/bench.mjs [SECONDS] [ROUNDS]
import { loadavg } from 'node:os';
import { openGame, start, until } from './harness.mjs';

const seconds = Number(process.argv[2] || 60);
const rounds = Math.max(1, Number(process.argv[3] || 3));
const gameSeconds = seconds / rounds;
const floorSeconds = Math.min(15, gameSeconds);

// The floor: the canvas as the game's page makes it (fixed over the page and centred,
// opaque, depth, no antialiasing), cleared every frame; medians as the game's page
// reports them.
const floorPage = (width, height) => `<!doctype html>
<html><head><meta name="viewport" content="width=device-width, initial-scale=1"></head>
<body style="margin:0;height:100%;background:#2a1a12;overflow:hidden">
<canvas id="c" style="display:block;position:fixed;top:0;left:50%;transform:translateX(-50%);
  height:100vh;height:100dvh;width:min(100vw,56.25vh);width:min(100vw,56.25dvh)"></canvas>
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

const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const round2 = (x) => Number(x.toFixed(2));

const env = await start({ unthrottled: true });
try {
  // Each round a fresh run from the start (the same stretch of road each time), then the
  // floor; one page draws at a time.
  const played = [];
  let size = null;
  const floors = [];
  for (let r = 0; r < rounds; ++r) {
    // Straight into the run, as the screenshots do: through the menu the first-run flow
    // takes the story and the tutorial again, and the autopilot stands at the start.
    const page = await openGame(env, '?scene=3&seed=1&autoplay&mute&pref=tutorial=6&pref=story=1i');
    await until(page, (s) => s.state === 'Play', 'the run', 60000);
    await page.waitForTimeout(1000);
    await page.evaluate(() => window.barong.frameStats(true));
    await page.waitForTimeout(gameSeconds * 1000);
    const stats = await page.evaluate(() => window.barong.frameStats());
    const s = await page.evaluate(() => window.barong.status());
    await page.context().close();
    if (!(s.distance > 1)) throw new Error(`round ${r + 1}: the run did not move: ${JSON.stringify(s)}`);
    size = { width: stats.width, height: stats.height, context: stats.context };
    played.push(stats);

    const floor = await (await env.phone()).newPage();
    await floor.setContent(floorPage(stats.width, stats.height));
    await floor.waitForTimeout(1000);
    await floor.evaluate(() => window.floorStats(true));
    await floor.waitForTimeout(floorSeconds * 1000);
    const f = await floor.evaluate(() => window.floorStats());
    await floor.context().close();
    if (!f.webgl2) throw new Error('the floor page has no WebGL 2');
    floors.push(f);
    console.log(
      JSON.stringify({
        round: r + 1,
        state: s.state,
        distance: round2(s.distance),
        frames: stats.frames,
        medianMs: stats.medianMs,
        p95Ms: stats.p95Ms,
        workMedianMs: stats.workMedianMs,
        interfaceDrawn: round2(stats.interfaceDrawn),
        interfaceArea: round2(stats.interfaceArea),
        instances: stats.instances,
        triangles: stats.triangles,
        floorMedianMs: f.medianMs,
        floorP95Ms: f.p95Ms,
        medianOverFloor: f.medianMs > 0 ? round2(stats.medianMs / f.medianMs) : null,
        load: round2(loadavg()[0]),
      }),
    );
  }
  const m = median(played.map((p) => p.medianMs));
  const fm = median(floors.map((f) => f.medianMs));
  console.log(
    JSON.stringify({
      seconds,
      rounds,
      ...size,
      medianMs: round2(m),
      p95Ms: round2(median(played.map((p) => p.p95Ms))),
      // Our own share (the game's tick and the GL calls); the rest of a frame is the
      // browser drawing them (the GPU process) and putting the canvas on the page.
      workMedianMs: round2(median(played.map((p) => p.workMedianMs))),
      floorMedianMs: round2(fm),
      floorP95Ms: round2(median(floors.map((f) => f.p95Ms))),
      medianOverFloor: fm > 0 ? round2(m / fm) : null,
      p95OverMedian: m > 0 ? round2(median(played.map((p) => p.p95Ms)) / m) : null,
      load: round2(loadavg()[0]),
    }),
  );
} finally {
  await env.close();
}
