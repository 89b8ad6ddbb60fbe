// The first frame on a simulated mid-range phone on a mobile network: the CPU slowed
// four times, 9 Mbit/s down, 150 ms of latency (Chromium's own throttling, over CDP),
// from a fresh browser (nothing cached) and again once the service worker holds the
// game. Prints one JSON line: milliseconds from the navigation to the first frame on the
// screen, the bytes that came over the network and how they were encoded. Timing only:
// the figures are reported, not asserted (WebGL here is in software).
//   node tests/web/first_frame.mjs [RUNS]
import { start } from './harness.mjs';

const runs = Number(process.argv[2] || 3);
const PHONE = { cpu: 4, latencyMs: 150, downMbit: 9, upMbit: 3 };
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

const cold = [], warm = [];
let bytes = 0, encodings = {};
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
    const got = {};
    cdp.on('Network.responseReceived', (e) => {
      const enc = e.response.headers['Content-Encoding'] || e.response.headers['content-encoding'];
      got[e.requestId] = { url: e.response.url, enc: enc || 'identity' };
    });
    cdp.on('Network.loadingFinished', (e) => {
      if (!got[e.requestId]) return;
      got[e.requestId].bytes = e.encodedDataLength;
    });
    const visit = async () => {
      await page.goto(env.url + '?mute');
      await page.waitForFunction(() => window.barongReadyAt, null, { timeout: 120000 });
      return page.evaluate(() => window.barongReadyAt);
    };
    cold.push(await visit());
    if (i === 0) {
      for (const r of Object.values(got)) {
        if (!/barong\.(js|wasm|html)/.test(r.url)) continue;
        bytes += r.bytes || 0;
        encodings[new URL(r.url).pathname.slice(1)] = r.enc;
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
    firstFrameMs: Math.round(median(cold)),
    firstFrameCachedMs: Math.round(median(warm)),
    coldMs: cold.map(Math.round),
    cachedMs: warm.map(Math.round),
    pageBytes: bytes,
    encodings,
  }),
);
