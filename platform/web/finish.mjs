// Finishes the browser build in its folder: the manifest, the service worker and the
// build it caches (build.json, named after a hash of its files), and the larger files
// precompressed (gzip and brotli, from node's own zlib) for the server to send as they are.
//   node platform/web/finish.mjs OUTDIR
import { createHash } from 'node:crypto';
import { copyFileSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const HERE = fileURLToPath(new URL('.', import.meta.url));
const out = process.argv[2];
if (!out) {
  console.error('usage: node platform/web/finish.mjs OUTDIR');
  process.exit(2);
}

const ICONS = ['icon-192.png', 'icon-512.png', 'icon-maskable-512.png'];
const CACHED = ['barong.html', 'barong.js', 'barong.wasm', 'manifest.webmanifest', ...ICONS];
copyFileSync(join(HERE, 'manifest.webmanifest'), join(out, 'manifest.webmanifest'));

// The build: what the page (less its own build mark), its script and module, the
// manifest and the icons hold.
const BUILD_MARK = /var BUILD = '[0-9a-f]*';/;
const SCRIPT_TAG = /src="barong\.js(\?v=[0-9a-f]*)?"/;
const unmarked = (html) => html.replace(BUILD_MARK, "var BUILD = '';").replace(SCRIPT_TAG, 'src="barong.js"');
const hash = createHash('sha256');
let html;
for (const f of CACHED) {
  try {
    const body = readFileSync(join(out, f));
    if (f === 'barong.html') html = unmarked(body.toString('utf8'));
    hash.update(f).update(f === 'barong.html' ? html : body);
  } catch (e) {
    console.error(`finish: ${f} is missing from ${out} (${e.code || e.message})`);
    process.exit(1);
  }
}
const version = hash.digest('hex').slice(0, 16);
if (!BUILD_MARK.test(html) || !SCRIPT_TAG.test(html)) {
  console.error('finish: barong.html has no build mark or no script tag for barong.js');
  process.exit(1);
}
// The page asks for its script and module by build, so a service worker of a newer one
// can still hand it its own.
writeFileSync(
  join(out, 'barong.html'),
  html.replace(BUILD_MARK, `var BUILD = '${version}';`).replace(SCRIPT_TAG, `src="barong.js?v=${version}"`),
);
// What the service worker caches, './' too: the server's address without a file name
// is the page.
writeFileSync(join(out, 'build.json'), JSON.stringify({ build: version, files: ['./', ...CACHED] }) + '\n');
copyFileSync(join(HERE, 'sw.js'), join(out, 'sw.js'));

for (const f of ['barong.html', 'barong.js', 'barong.wasm']) {
  const body = readFileSync(join(out, f));
  writeFileSync(join(out, f + '.gz'), gzipSync(body, { level: 9 }));
  writeFileSync(
    join(out, f + '.br'),
    brotliCompressSync(body, {
      params: {
        [constants.BROTLI_PARAM_QUALITY]: 11,
        [constants.BROTLI_PARAM_SIZE_HINT]: statSync(join(out, f)).size,
      },
    }),
  );
}
console.log(`web: build ${version}`);
