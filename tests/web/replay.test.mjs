// Replays in the page: a lost run is kept beside the saves in the browser's storage, is
// still there after a reload, and "Tonton ulang" plays it again and comes back to the
// game-over panel with the saves as they were.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { missing, openGame, start, status, tap, until, widget } from './harness.mjs';

const why = missing();
const QUERY =
  '?mute&scene=3&lives=1&seed=5&pref=tutorial=6&pref=story=1i&pref=gong=0' +
  '&pref=masterVolume=1&pref=musicVolume=1&pref=sfxVolume=1';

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
