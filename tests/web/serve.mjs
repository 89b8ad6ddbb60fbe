// A static file server for the browser build, on the loopback address only, with the
// MIME types the loader needs (application/wasm for streaming compilation), and the
// build's precompressed copies (FILE.br, FILE.gz) to a browser that takes them.
//   node tests/web/serve.mjs DIR [PORT]
// It must outlive whatever a client does: a file it cannot read or a process out of file
// descriptors costs that request an error status, never the server, and connections
// that stall or crawl are cut.
import { constants, realpathSync, statSync } from 'node:fs';
import { open, realpath } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, resolve, sep } from 'node:path';
import { pipeline } from 'node:stream';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};

// Generous for a phone on a slow network; a client slower than this is cut off.
export const LIMITS = { idleMs: 15000, requestMs: 15000, responseMs: 120000 };

// What a failed look-up or open means to the client.
function failure(err) {
  switch (err && err.code) {
    case 'ENOENT':
    case 'ENOTDIR':
    case 'ELOOP':
      return [404, 'not found'];
    case 'EACCES':
    case 'EPERM':
      return [403, 'forbidden'];
    case 'EMFILE':
    case 'ENFILE':
      return [503, 'busy, try again'];
    default:
      return [500, 'cannot read the file'];
  }
}

// The encodings the request takes (q=0 refuses one).
function accepted(req) {
  const names = new Set();
  for (const part of String(req.headers['accept-encoding'] || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) names.add(name);
  }
  return names;
}

function reply(res, [status, text], headers = {}) {
  if (res.headersSent) {
    res.destroy();
    return;
  }
  res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', ...headers }).end(text);
}

// Resolves to a listening server; port 0 picks a free one (server.address().port).
// `limits` overrides LIMITS (the tests use short ones).
export function serve(dir, port = 0, host = '127.0.0.1', limits = {}) {
  const { idleMs, requestMs, responseMs } = { ...LIMITS, ...limits };
  // Real paths on both sides: a symlink in the folder may not lead out of it.
  const root = realpathSync(resolve(dir));
  const inside = (p) => p === root || p.startsWith(root + sep);

  const answer = async (req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      reply(res, [400, 'bad request']);
      return;
    }
    if (path.endsWith('/')) path += 'barong.html';
    const asked = resolve(join(root, path));
    // Nothing outside the served folder, whatever the address says.
    if (!inside(asked)) {
      reply(res, [403, 'forbidden']);
      return;
    }
    let file, fh;
    try {
      file = await realpath(asked);
      if (!inside(file)) {
        reply(res, [403, 'forbidden']);
        return;
      }
      // Non-blocking: a FIFO in the folder must not hold a thread of the pool forever.
      fh = await open(file, constants.O_RDONLY | constants.O_NONBLOCK);
    } catch (err) {
      const [status, text] = failure(err);
      reply(res, [status, text], status === 503 ? { 'Retry-After': '1' } : {});
      return;
    }
    let st;
    try {
      st = await fh.stat();
    } catch (err) {
      await fh.close().catch(() => {});
      reply(res, failure(err));
      return;
    }
    if (!st.isFile() || (req.method !== 'GET' && req.method !== 'HEAD')) {
      await fh.close().catch(() => {});
      reply(res, st.isFile() ? [405, 'method not allowed'] : [404, 'not found']);
      return;
    }
    // The build's precompressed copy beside the file, brotli first, for a browser that
    // takes it.
    let encoding;
    const takes = accepted(req);
    for (const [name, ext] of [['br', '.br'], ['gzip', '.gz']]) {
      if (!takes.has(name)) continue;
      const copy = await open(file + ext, constants.O_RDONLY | constants.O_NONBLOCK).catch(() => null);
      const cst = copy && (await copy.stat().catch(() => null));
      if (cst && cst.isFile() && inside(await realpath(file + ext).catch(() => ''))) {
        await fh.close().catch(() => {});
        [fh, st, encoding] = [copy, cst, name];
        break;
      }
      await copy?.close().catch(() => {});
    }
    res.writeHead(200, {
      'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Content-Length': st.size,
      'Cache-Control': 'no-cache',
      Vary: 'Accept-Encoding',
      ...(encoding && { 'Content-Encoding': encoding }),
    });
    if (req.method === 'HEAD') {
      await fh.close().catch(() => {});
      res.end();
      return;
    }
    // A crawling download keeps its socket busy but still ends here.
    const deadline = setTimeout(() => res.destroy(), responseMs);
    // pipeline closes the file on every ending: done, failed, or the client gone.
    pipeline(fh.createReadStream(), res, (err) => {
      clearTimeout(deadline);
      if (err && !res.destroyed) res.destroy();
    });
  };

  const server = createServer(
    {
      requestTimeout: requestMs,
      headersTimeout: requestMs,
      // The slow-request check runs this often (node's default is 30 s).
      connectionsCheckingInterval: Math.max(50, Math.min(1000, requestMs / 4)),
    },
    (req, res) =>
      answer(req, res).catch((err) => {
        reply(res, failure(err));
      }),
  );
  server.setTimeout(idleMs, (socket) => socket.destroy());
  // A connection that breaks mid-request is that connection's problem only.
  server.on('clientError', (err, socket) => {
    if (socket.writable && !socket.destroyed) socket.end('HTTP/1.1 400 Bad Request\r\n\r\n');
    else socket.destroy();
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => {
      server.off('error', fail);
      ok(server);
    });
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
  // Out of descriptors, a new connection cannot even be accepted; the server goes on.
  server.on('error', (e) => console.error(`serve: ${e.code || e.message}`));
  console.log(`serving ${resolve(dir)} on http://127.0.0.1:${server.address().port}/`);
}
