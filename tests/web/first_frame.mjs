// The first frame on a simulated mid-range phone on a mobile network: the CPU slowed
// four times, 9 Mbit/s down, 150 ms of latency (Chromium's own throttling, over CDP),
// from a fresh browser (nothing cached) and again once the service worker holds the
// game. Prints one JSON line: milliseconds from the navigation to the first frame on the
// screen (the slowest of the fresh runs; each run's figures too), and the bytes of the
// page, script and module that came over the network. Timing only:
// the figures are reported, not asserted (WebGL here is in software).
//   node tests/web/first_frame.mjs [RUNS]
import { start } from './harness.mjs';

const runs = Number(process.argv[2] || 3);
const PHONE = { cpu: 4, latencyMs: 150, downMbit: 9, upMbit: 3 };
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

const cold = [], warm = [];
let bytes = 0;
const encodings = {};
// A browser of its own each run: nothing it compiled or cached before carries over.
for (let i = 0; i < runs; ++i) {
  const env = await start();
  try {
    const phone = await env.phone();
    const page = await phone.newPage();
    const cdp = await phone.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false,
      latency: PHONE.latencyMs,
      downloadThroughput: (PHONE.downMbit * 1e6) / 8,
      uploadThroughput: (PHONE.upMbit * 1e6) / 8,
    });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: PHONE.cpu });
    const visit = async () => {
      await page.goto(env.url + '?mute');
      await page.waitForFunction(() => window.barongReadyAt, null, { timeout: 120000 });
      return page.evaluate(() => window.barongReadyAt);
    };
    cold.push(await visit());
    if (i === 0) {
      // What came over the network, as the page's own timing saw it.
      const sizes = await page.evaluate(() => [
        ...performance.getEntriesByType('navigation'),
        ...performance.getEntriesByType('resource'),
      ].map((r) => [new URL(r.name).pathname.slice(1) || 'barong.html', r.transferSize, r.decodedBodySize]));
      for (const [file, sent, size] of sizes)
        if (/^barong\.(html|js|wasm)$/.test(file)) {
          bytes += sent;
          encodings[file] = `${sent} of ${size} bytes`;
        }
    }
    // Once the worker has the game: the visits after the first.
    await page.waitForFunction(() => navigator.serviceWorker.controller, null, { timeout: 120000 });
    warm.push(await visit());
    await phone.close();
  } finally {
    await env.close();
  }
}
console.log(
  JSON.stringify({
    profile: PHONE,
    runs,
    // The slowest: a later run in a fresh browser can come out faster than the network
    // allows, so the headline figure is the one nothing can have helped.
    firstFrameMs: Math.round(Math.max(...cold)),
    firstFrameCachedMs: Math.round(median(warm)),
    coldMs: cold.map(Math.round),
    cachedMs: warm.map(Math.round),
    pageBytes: bytes,
    sent: encodings,
  }),
);
