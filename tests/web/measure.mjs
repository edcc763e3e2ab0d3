// Measures the page against its budgets in headless Chromium at a phone's size: time from
// navigation to the first frame drawn (median of three fresh visits), the bytes a visit
// fetches gzip'd, and the longest frame during the first 10 s of level 1 (a first visit
// opens straight on it) with a touch swipe in it. Prints the figures; exits 1 over a budget.
//
//   node tests/web/measure.mjs   (run by scripts/measure-web.sh)
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch, longestFrame, phoneContext, probe, root, serve, swipe, waitProbe,
         waitReady } from './harness.mjs';

const budgets = { readyMs: 1500, wireBytes: 2 * 1024 * 1024, frameMs: 50 };
const folder = join(root, 'build', 'web');

let wire = 0;
for (const name of readdirSync(folder)) {
  if (name.startsWith('index.')) wire += gzipSync(readFileSync(join(folder, name)), { level: 9 }).length;
}

const server = await serve(folder);
const browser = await launch();
const ready = [];
let frame = null;
try {
  for (let run = 0; run < 3; ++run) {
    const context = await phoneContext(browser);
    const page = await context.newPage();
    await page.goto(server.url);
    ready.push(await waitReady(page));
    if (run === 0) {
      // The level's first 10 s: the board slides in, settles, takes a swipe and its crush.
      const start = await page.evaluate(() => performance.now());
      const state = await waitProbe(page, (p) => p.move && p.inView, 'a move on the board');
      await swipe(page, state.move[0], state.move[1]);
      await page.waitForFunction((t) => performance.now() > t + 10000, start, { timeout: 30000 });
      frame = await longestFrame(page, ready[0], start + 10000);
      const after = await probe(page);
      if (!(after.score > 0)) console.log(`note: the swipe did not score (${JSON.stringify(after)})`);
    }
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}

ready.sort((a, b) => a - b);
const median = ready[1];
const rows = [
  ['page ready (first frame), median of 3', `${median.toFixed(0)} ms (${ready.map((r) => r.toFixed(0)).join(', ')})`, `${budgets.readyMs} ms`, median <= budgets.readyMs],
  ['over the wire, gzip -9', `${(wire / 1024).toFixed(0)} KiB`, `${budgets.wireBytes / 1024} KiB`, wire <= budgets.wireBytes],
  ['longest frame, first 10 s of level 1', `${frame.worst.toFixed(1)} ms (${frame.frames} frames)`, `${budgets.frameMs} ms`, frame.worst <= budgets.frameMs],
];
let failed = false;
for (const [what, got, budget, ok] of rows) {
  console.log(`${ok ? 'ok  ' : 'OVER'} ${what}: ${got} (budget ${budget})`);
  failed ||= !ok;
}
process.exit(failed ? 1 : 0);
