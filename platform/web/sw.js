// The page's service worker: the game's files in a cache of their build, so after one
// visit it starts without a network. Each visit asks the server for its build
// (build.json); a newer one is cached whole beside the old one and serves from the next
// visit on, while a page still running the older build keeps getting that build's
// files (the page asks for them by build): never one build's script with another's module.
const PREFIX = 'barong-';
const META = 'barong'; // which build is current
const CURRENT = './current-build';
const BUILD = /^[0-9a-f]{16}$/;
const FILE = /^(\.\/|[a-z0-9-]+\.[a-z]+)$/;

let current = null; // this worker's memory of META, read again after a restart
async function currentBuild() {
  if (current === null) {
    const r = await caches.match(CURRENT, { cacheName: META });
    current = r ? await r.text() : '';
  }
  return current;
}

let refreshing = null;
// Fetches the server's build and, when it is new, caches it whole before it serves.
function refresh() {
  refreshing =
    refreshing ||
    (async () => {
      const res = await fetch('build.json', { cache: 'no-store' });
      if (!res.ok) throw new Error(`build.json: ${res.status}`);
      const { build, files } = await res.json();
      if (!BUILD.test(build) || !Array.isArray(files) || !files.every((f) => FILE.test(f)))
        throw new Error('build.json: not a build');
      const was = await currentBuild();
      if (build === was) return;
      const cache = await caches.open(PREFIX + build);
      await cache.addAll(files.map((f) => new Request(f, { cache: 'reload' })));
      await (await caches.open(META)).put(CURRENT, new Response(build));
      current = build;
      // Kept: this build, and the one a page may still be running.
      const keep = new Set([PREFIX + build, PREFIX + was]);
      for (const k of await caches.keys()) if (k.startsWith(PREFIX) && !keep.has(k)) await caches.delete(k);
    })().finally(() => (refreshing = null));
  return refreshing;
}

self.addEventListener('install', (event) => {
  event.waitUntil(refresh().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

// A page has all the files it needs: once every page has, older builds' files go.
const loaded = new Set();
self.addEventListener('message', (event) => {
  if (event.data !== 'loaded' || !event.source) return;
  loaded.add(event.source.id);
  event.waitUntil(
    (async () => {
      const pages = await self.clients.matchAll({ type: 'window' });
      if (!pages.every((p) => loaded.has(p.id))) return;
      const keep = PREFIX + (await currentBuild());
      for (const k of await caches.keys()) if (k.startsWith(PREFIX) && k !== keep) await caches.delete(k);
    })(),
  );
});

self.addEventListener('fetch', (event) => {
  const req = event.request;
  const url = new URL(req.url);
  if (req.method !== 'GET' || url.origin !== self.location.origin || url.pathname.endsWith('/build.json'))
    return;
  if (req.mode === 'navigate') event.waitUntil(refresh().catch(() => {}));
  event.respondWith(
    (async () => {
      // The page's query is the game's command line, not another page; ?v= names the
      // build a file belongs to.
      const v = url.searchParams.get('v');
      for (const b of [v && BUILD.test(v) ? v : null, await currentBuild()]) {
        if (!b) continue;
        const hit = await caches.match(req, { cacheName: PREFIX + b, ignoreSearch: true });
        if (hit) return hit;
      }
      return fetch(req);
    })(),
  );
});
