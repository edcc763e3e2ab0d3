// The headless bot built for the browser (node) plays exactly as the native game: the same
// JSON line, apart from the CPU seconds, for a few levels and seeds.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';

const root = process.env.MATCH3_ROOT;
const native = process.env.MATCH3_NATIVE;
const wasm = join(root, 'build', 'wasm', 'src', 'app', 'match3.js');
const content = join(root, 'content');

function play(command, args) {
  const out = execFileSync(command, args, {
    encoding: 'utf8', env: { ...process.env, NODE_PATH: '/usr/share/nodejs' },
  });
  const line = out.trim().split('\n').pop();
  const summary = JSON.parse(line);
  assert.ok('cpu_s' in summary, `a summary line: ${line}`);
  delete summary.cpu_s;
  return summary;
}

const plays = [
  { level: 1, seed: 1, bot: 'greedy' },
  { level: 3, seed: 7, bot: 'greedy' },
  { level: 6, seed: 2, bot: 'random' },
  { level: 9, seed: 5, bot: 'greedy' },
  { level: 12, seed: 3, bot: 'greedy', extra: ['--boosters'] },
];

for (const p of plays) {
  test(`level ${p.level}, seed ${p.seed}, ${p.bot} bot: the browser's build plays as the native one`, () => {
    const args = ['play', '--level', String(p.level), '--headless', '--bot', p.bot, '--seed',
                  String(p.seed), '--content', content, '--check-invariants', ...(p.extra || [])];
    const expected = play(native, args);
    const actual = play('node', [wasm, ...args]);
    assert.deepEqual(actual, expected);
  });
}

// The shipped recordings (a window's games among them) play back in the browser's build to
// the same line and state as in the native one.
import { readdirSync } from 'node:fs';
const replays = join(root, 'tests', 'replays');
for (const name of readdirSync(replays).filter((n) => n.endsWith('.replay')).sort()) {
  test(`recording ${name}: the browser's build plays it back as the native one`, () => {
    const args = ['play', '--replay', join(replays, name), '--headless', '--content', content];
    const expected = play(native, args);
    const actual = play('node', [wasm, ...args]);
    assert.deepEqual(actual, expected);
  });
}
