// A static file server for the browser build, on the loopback address only, with the
// MIME types the loader needs (application/wasm for streaming compilation).
//   node tests/web/serve.mjs DIR [PORT]
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
};

// Resolves to a listening server; port 0 picks a free one (server.address().port).
export function serve(dir, port = 0, host = '127.0.0.1') {
  const root = resolve(dir);
  const server = createServer((req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end('bad request');
      return;
    }
    if (path.endsWith('/')) path += 'barong.html';
    const file = resolve(join(root, path));
    // Nothing outside the served folder, whatever the address says.
    if (file !== root && !file.startsWith(root + sep)) {
      res.writeHead(403).end('forbidden');
      return;
    }
    let st;
    try {
      st = statSync(file);
    } catch {
      st = null;
    }
    if (!st || !st.isFile() || (req.method !== 'GET' && req.method !== 'HEAD')) {
      res.writeHead(st ? 405 : 404).end(st ? 'method not allowed' : 'not found');
      return;
    }
    res.writeHead(200, {
      'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Content-Length': st.size,
      'Cache-Control': 'no-cache',
    });
    if (req.method === 'HEAD') res.end();
    else createReadStream(file).pipe(res);
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => ok(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [dir, port = '8080'] = process.argv.slice(2);
  if (!dir || !/^\d+$/.test(port) || Number(port) > 65535) {
    console.error('usage: node tests/web/serve.mjs DIR [PORT]');
    process.exit(2);
  }
  try {
    statSync(join(dir, 'barong.html'));
  } catch {
    console.error(`serve: no barong.html in ${dir} (run bash scripts/web.sh first)`);
    process.exit(2);
  }
  const server = await serve(dir, Number(port)).catch((e) => {
    console.error(`serve: cannot listen on 127.0.0.1:${port} (${e.code || e.message})`);
    process.exit(1);
  });
  console.log(`serving ${resolve(dir)} on http://127.0.0.1:${server.address().port}/`);
}
