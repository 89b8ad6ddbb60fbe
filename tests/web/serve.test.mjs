// The page's file server: the loader's MIME types, and nothing outside its folder.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { serve } from './serve.mjs';

let server, top, port;
before(async () => {
  top = mkdtempSync(join(tmpdir(), 'barong-serve-'));
  mkdirSync(join(top, 'site'));
  writeFileSync(join(top, 'secret.txt'), 'not for the page');
  for (const f of ['barong.html', 'barong.js', 'barong.wasm']) writeFileSync(join(top, 'site', f), f);
  server = await serve(join(top, 'site'), 0);
  port = server.address().port;
});
after(async () => {
  await new Promise((ok) => server.close(ok));
  rmSync(top, { recursive: true, force: true });
});

// Raw paths, as a hostile client would send them (no URL clean-up on the way).
const get = (path, method = 'GET') =>
  new Promise((ok, fail) => {
    const req = request({ host: '127.0.0.1', port, path, method }, (res) => {
      let body = '';
      res.on('data', (d) => (body += d));
      res.on('end', () => ok({ status: res.statusCode, type: res.headers['content-type'], body }));
    });
    req.on('error', fail);
    req.end();
  });

test('files of the page with the types the loader needs', async () => {
  const cases = [
    ['/', 200, /text\/html/],
    ['/barong.js', 200, /text\/javascript/],
    ['/barong.wasm', 200, /application\/wasm/],
    ['/nothing.here', 404, null],
  ];
  for (const [path, status, type] of cases) {
    const r = await get(path);
    assert.equal(r.status, status, path);
    if (type) assert.match(r.type, type, path);
  }
});

test('nothing outside the served folder, and no writes', async () => {
  for (const path of ['/../secret.txt', '/%2e%2e/secret.txt', '/..%2fsecret.txt', '/%ZZ']) {
    const r = await get(path);
    assert.ok(r.status >= 400, `${path}: ${r.status}`);
    assert.doesNotMatch(r.body, /not for the page/, path);
  }
  assert.equal((await get('/barong.html', 'POST')).status, 405);
});
