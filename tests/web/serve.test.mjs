// The page's file server: the loader's MIME types, nothing outside its folder (by any
// path or link), and a server that outlives what its clients do to it.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import {
  chmodSync,
  copyFileSync,
  mkdirSync,
  mkdtempSync,
  rmSync,
  symlinkSync,
  truncateSync,
  writeFileSync,
} from 'node:fs';
import { request } from 'node:http';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import { serve } from './serve.mjs';

let server, top, port;
before(async () => {
  top = mkdtempSync(join(tmpdir(), 'barong-serve-'));
  mkdirSync(join(top, 'site'));
  writeFileSync(join(top, 'secret.txt'), 'not for the page');
  for (const f of ['barong.html', 'barong.js', 'barong.wasm'])
    writeFileSync(join(top, 'site', f), f);
  symlinkSync('barong.js', join(top, 'site', 'alias.js'));
  symlinkSync('../secret.txt', join(top, 'site', 'leak.txt'));
  symlinkSync(top, join(top, 'site', 'up'));
  // Stand-ins for the build's precompressed copies: what is sent shows which was picked.
  writeFileSync(join(top, 'site', 'barong.wasm.br'), 'brotli');
  writeFileSync(join(top, 'site', 'barong.wasm.gz'), 'gzip');
  writeFileSync(join(top, 'site', 'barong.js.gz'), 'gzip');
  server = await serve(join(top, 'site'), 0, '127.0.0.1', { idleMs: 300, requestMs: 600 });
  port = server.address().port;
});
after(async () => {
  await new Promise((ok) => server.close(ok));
  rmSync(top, { recursive: true, force: true });
});

// Raw paths, as a hostile client would send them (no URL clean-up on the way).
const get = (path, method = 'GET', at = port, headers = {}) =>
  new Promise((ok, fail) => {
    const req = request({ host: '127.0.0.1', port: at, path, method, headers, agent: false }, (res) => {
      let body = '';
      res.on('data', (d) => (body += d));
      res.on('end', () =>
        ok({ status: res.statusCode, type: res.headers['content-type'], headers: res.headers, body }),
      );
    });
    req.on('error', fail);
    req.end();
  });

test('files of the page with the types the loader needs', async () => {
  const cases = [
    ['/', 200, /text\/html/],
    ['/barong.js', 200, /text\/javascript/],
    ['/barong.wasm', 200, /application\/wasm/],
    ['/alias.js', 200, /text\/javascript/], // a link that stays inside
    ['/nothing.here', 404, null],
  ];
  for (const [path, status, type] of cases) {
    const r = await get(path);
    assert.equal(r.status, status, path);
    if (type) assert.match(r.type, type, path);
  }
});

test('nothing outside the served folder, by path or by link, and no writes', async () => {
  const paths = ['/../secret.txt', '/%2e%2e/secret.txt', '/..%2fsecret.txt', '/%ZZ'];
  for (const path of [...paths, '/leak.txt', '/up/secret.txt', '/up/site/../secret.txt']) {
    const r = await get(path);
    assert.ok(r.status >= 400, `${path}: ${r.status}`);
    assert.doesNotMatch(r.body, /not for the page/, path);
  }
  assert.equal((await get('/barong.html', 'POST')).status, 405);
});

// How long until the server drops a connection that sends `bytes`, one every `everyMs`.
const closedAfter = (bytes, everyMs) =>
  new Promise((ok, fail) => {
    const began = Date.now();
    const sock = connect(port, '127.0.0.1');
    let i = 0;
    const drip = setInterval(() => {
      if (i < bytes.length && sock.writable) sock.write(bytes[i++]);
    }, everyMs);
    sock.on('data', () => {});
    sock.on('error', () => {});
    sock.on('close', () => {
      clearInterval(drip);
      clearTimeout(give);
      ok(Date.now() - began);
    });
    const give = setTimeout(() => {
      clearInterval(drip);
      sock.destroy();
      fail(new Error('the connection was never dropped'));
    }, 10000);
  });

test('idle and crawling connections are dropped', async () => {
  assert.ok((await closedAfter('', 0)) < 5000, 'a connection that sends nothing');
  // A byte every 100 ms keeps it from being idle; the request's deadline still ends it.
  const slow = 'GET /barong.js HTTP/1.1\r\nHost: x\r\n' + 'X-Slow: a\r\n'.repeat(50);
  assert.ok((await closedAfter(slow, 100)) < 5000, 'a request sent a byte at a time');
  assert.equal((await get('/barong.js')).status, 200, 'and the server goes on');
});

// The server as `scripts/web.sh serve` runs it, as a user the file modes apply to, with
// few file descriptors: stalled downloads use them up.
async function startLimited(site) {
  const copy = join(top, 'serve.mjs'); // readable whoever runs it
  copyFileSync(fileURLToPath(new URL('./serve.mjs', import.meta.url)), copy);
  const asRoot = process.getuid?.() === 0;
  const child = spawn(
    'sh',
    ['-c', 'ulimit -n 64 && exec "$0" "$@"', process.execPath, copy, site, '0'],
    { stdio: ['ignore', 'pipe', 'pipe'], ...(asRoot ? { uid: 65534, gid: 65534 } : {}) },
  );
  let out = '';
  child.stdout.on('data', (d) => (out += d));
  child.stderr.on('data', (d) => (out += d));
  const at = await new Promise((ok, fail) => {
    const poll = setInterval(() => {
      const m = /127\.0\.0\.1:(\d+)\//.exec(out);
      if (m) ok(Number(m[1]));
      else if (child.exitCode !== null) fail(new Error(`server did not start: ${out}`));
      else return;
      clearInterval(poll);
    }, 20);
  });
  return { child, at, out: () => out };
}

test('a file it cannot read, or no file descriptors left, costs only that request', async () => {
  const site = join(top, 'limited');
  mkdirSync(site);
  chmodSync(top, 0o755);
  writeFileSync(join(site, 'barong.html'), 'page');
  writeFileSync(join(site, 'locked.js'), 'nobody may read this');
  chmodSync(join(site, 'locked.js'), 0);
  writeFileSync(join(site, 'big.wasm'), '');
  truncateSync(join(site, 'big.wasm'), 256 << 20); // sparse: no disk, but never sent in full
  const s = await startLimited(site);
  const alive = () => assert.equal(s.child.exitCode, null, `the server died: ${s.out()}`);
  const held = [];
  const idle = [];
  try {
    assert.equal((await get('/locked.js', 'GET', s.at)).status, 403);
    alive();
    // Downloads the client never reads: each holds a socket and a file open.
    const stall = () =>
      new Promise((ok) => {
        const at = { host: '127.0.0.1', port: s.at, path: '/big.wasm', agent: false };
        const req = request(at, (res) => {
          if (res.statusCode !== 200) {
            res.resume();
            res.on('end', () => ok(res.statusCode));
            return;
          }
          res.pause();
          held.push(req);
          ok(200);
        });
        req.on('error', () => ok('refused'));
        req.end();
      });
    const pause = (ms) => new Promise((ok) => setTimeout(ok, ms));
    let outcome = 200;
    for (let i = 0; i < 100 && outcome === 200; ++i) outcome = await stall();
    if (outcome === 'refused') {
      // Not even accepted: free one download's two descriptors, take one with a bare
      // connection, and the next download is accepted but its file cannot be opened.
      held.pop().destroy();
      await pause(300);
      const sock = connect(s.at, '127.0.0.1');
      sock.on('error', () => {});
      idle.push(sock);
      await pause(300);
      outcome = await stall();
    }
    assert.equal(outcome, 503, 'out of descriptors: busy, try again');
    alive();
    for (const r of held) r.destroy();
    for (const c of idle) c.destroy();
    await pause(300);
    const r = await get('/barong.html', 'GET', s.at);
    assert.equal(r.status, 200);
    assert.equal(r.body, 'page');
    alive();
  } finally {
    for (const r of held) r.destroy();
    for (const c of idle) c.destroy();
    s.child.kill();
  }
});

test('a precompressed copy goes to a browser that accepts it, marked as such', async () => {
  const cases = [
    // path, Accept-Encoding, body sent, Content-Encoding
    ['/barong.wasm', 'gzip, deflate, br', 'brotli', 'br'],
    ['/barong.wasm', 'br;q=0, gzip', 'gzip', 'gzip'],
    ['/barong.wasm', 'identity', 'barong.wasm', undefined],
    ['/barong.wasm', undefined, 'barong.wasm', undefined],
    ['/barong.js', 'br, gzip', 'gzip', 'gzip'], // no brotli copy: the next one accepted
    ['/barong.html', 'br, gzip', 'barong.html', undefined], // no copy at all
  ];
  for (const [path, accept, body, encoding] of cases) {
    const r = await get(path, 'GET', port, accept ? { 'Accept-Encoding': accept } : {});
    const what = `${path} with ${accept}`;
    assert.equal(r.body, body, what);
    assert.equal(r.headers['content-encoding'], encoding, what);
    assert.equal(Number(r.headers['content-length']), body.length, what);
    assert.match(r.type, path.endsWith('.wasm') ? /application\/wasm/ : /text\//, what);
    assert.equal(r.headers.vary, 'Accept-Encoding', what);
  }
});
