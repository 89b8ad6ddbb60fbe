// Replays in the page: a lost run is kept beside the saves in the browser's storage, is
// still there after a reload, and "Tonton ulang" plays it again and comes back to the
// game-over panel with the saves as they were.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { missing, openGame, start, status, tap, until, widget } from './harness.mjs';

const why = missing();
const QUERY =
  '?mute&scene=3&lives=1&seed=5&pref=tutorial=6&pref=story=1i&pref=gong=0' +
  '&pref=masterVolume=1&pref=musicVolume=1&pref=sfxVolume=1';

const SIM = resolve(process.env.BARONG_SIM ||
  join(fileURLToPath(new URL('.', import.meta.url)), '../../build/default/barong-sim'));

// The bytes of a file the page keeps in its storage, read straight from IndexedDB.
async function storedFile(page, name) {
  return page.evaluate(async (name) => {
    const open = (db) => new Promise((ok, fail) => {
      const req = indexedDB.open(db);
      req.onsuccess = () => ok(req.result);
      req.onerror = () => fail(req.error);
    });
    for (const { name: dbName } of await indexedDB.databases()) {
      const db = await open(dbName);
      if (!db.objectStoreNames.contains('FILE_DATA')) continue;
      const store = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA');
      const keys = await new Promise((ok) => { const r = store.getAllKeys(); r.onsuccess = () => ok(r.result); });
      const key = keys.find((k) => String(k).endsWith('/' + name));
      if (!key) continue;
      const entry = await new Promise((ok) => { const r = store.get(key); r.onsuccess = () => ok(r.result); });
      return Array.from(new Uint8Array(entry.contents.buffer, entry.contents.byteOffset,
        entry.contents.byteLength));
    }
    return null;
  }, name);
}

const over = (s) => s.result === 'dead' && s.panels.includes('PanelGameOver');

describe('replays in the page', { skip: why || false }, () => {
  let env;
  before(async () => {
    env = await start();
  });
  after(async () => env && (await env.close()));

  test('a lost run is kept, survives a reload and plays again', async () => {
    const context = await env.phone();
    try {
      let page = await openGame(env, QUERY, await context.newPage());
      const play = await widget(page, 'BtnPlayGame');
      await tap(page, play.x, play.y);
      // One life: the first obstacle ends it.
      await until(page, over, 'the game-over panel', 60000);
      await until(page, (s) => s.savesSettled && s.replays.includes('last-run.replay'),
        'the replay in the storage');
      const saved = (await status(page)).saved;

      // Recorded in the page, the run plays the same in the simulator.
      if (existsSync(SIM)) {
        const bytes = await storedFile(page, 'last-run.replay');
        assert.ok(bytes && bytes.length > 0, 'the replay is in the page\'s storage');
        const dir = mkdtempSync(join(tmpdir(), 'barong-web-replay-'));
        try {
          writeFileSync(join(dir, 'page.replay'), Buffer.from(bytes));
          const sim = spawnSync(SIM, ['--replay', join(dir, 'page.replay')], { encoding: 'utf8' });
          assert.equal(sim.status, 0, `the simulator plays the page's replay as recorded: ${sim.stderr}`);
        } finally {
          rmSync(dir, { recursive: true, force: true });
        }
      }

      const again = await widget(page, 'BtnWatchReplay');
      await tap(page, again.x, again.y);
      await until(page, (s) => s.watching, 'the replay playing');
      await until(page, (s) => !s.watching && over(s), 'back on the game-over panel', 60000);
      const after = await status(page);
      assert.deepEqual(after.saved, saved, 'watching saves nothing');
      await page.close();

      page = await openGame(env, '?mute&scene=1', await context.newPage());
      await until(page, (s) => s.replays.includes('last-run.replay') &&
        s.replays.includes('best-run.replay'), 'the replays after a reload');
      await widget(page, 'BtnBestRun');  // the menu offers the best run
      await page.close();
    } finally {
      await context.close();
    }
  });
});
