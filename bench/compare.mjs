// Times our import (through rv12_bench_tool) and the peers on the same files
// and prints one table. Each tool: WARMUP untimed runs, then RUNS timed runs,
// median taken. The peers run in this process on text already in memory:
//   lightningcss  transform({code, minify: false, errorRecovery: true}), which
//                 parses the sheet and prints it back;
//   postcss       parse(text), and parse(text).toString().
// With --sum N the first N files are also summed into one row: their bytes
// over the sum of their medians, throughput by bytes over the whole set.
// --rounds N (default 1) repeats the whole set of timings N times, interleaved.
// Usage: node compare.mjs --modules DIR --tool PATH [--warmup N] [--runs N] [--rounds N] [--sum N] FILE...
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { basename, join } from 'node:path';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  if (at < 0) return fallback;
  const [value] = args.splice(at, 2).slice(1);
  return value;
};
const modules = option('--modules');
const tool = option('--tool');
const warmup = Number(option('--warmup', '2'));
const runs = Number(option('--runs', '7'));
const rounds = Math.max(1, Number(option('--rounds', '1')));
const summed = Number(option('--sum', '0'));
const files = args;
if (!modules || !tool || files.length === 0) {
  console.error('usage: node compare.mjs --modules DIR --tool PATH [--warmup N] [--runs N] [--rounds N] [--sum N] FILE...');
  process.exit(2);
}

const require = createRequire(join(modules, 'noop.js'));
const lightningcss = require('lightningcss');
const postcss = require('postcss');
const versionOf = (name) => JSON.parse(readFileSync(join(modules, name, 'package.json'), 'utf8')).version;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const n = sorted.length;
  return n % 2 ? sorted[(n - 1) / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
};

// The seconds of each timed run.
function timeInProcess(fn) {
  for (let i = 0; i < warmup; i++) fn();
  const seconds = [];
  for (let i = 0; i < runs; i++) {
    const start = process.hrtime.bigint();
    fn();
    seconds.push(Number(process.hrtime.bigint() - start) / 1e9);
  }
  return seconds;
}

// Each round times every file with every tool in turn, so that a spell of
// load on the shared machine falls on all of them alike rather than on one
// tool's runs; a tool's time for a file is the median of its runs over all
// rounds.
const samples = files.map(() => ({ ours: [], lightning: [], postcssParse: [], postcssRoundTrip: [] }));
const records = [];
for (let round = 0; round < rounds; round++) {
  files.forEach((file, at) => {
    const bytes = readFileSync(file);
    const text = bytes.toString('latin1');  // one char per byte: the same bytes our import reads
    const ours = JSON.parse(execFileSync(tool, ['time-import', file, String(warmup), String(runs)], { encoding: 'utf8' }));
    records[at] = ours.records;
    const taken = samples[at];
    taken.ours.push(...ours.runs_s);
    taken.lightning.push(...timeInProcess(() =>
      lightningcss.transform({ filename: basename(file), code: bytes, minify: false, errorRecovery: true })));
    taken.postcssParse.push(...timeInProcess(() => postcss.parse(text)));
    taken.postcssRoundTrip.push(...timeInProcess(() => postcss.parse(text).toString()));
  });
}
const rows = files.map((file, at) => ({
  file: basename(file), size: readFileSync(file).length, records: records[at],
  ours: median(samples[at].ours), lightning: median(samples[at].lightning),
  postcssParse: median(samples[at].postcssParse), postcssRoundTrip: median(samples[at].postcssRoundTrip),
}));

if (summed > 1) {
  const set = rows.slice(0, summed);
  const add = (key) => set.reduce((total, r) => total + r[key], 0);
  rows.splice(summed, 0, { file: `the ${summed} sheets above, by bytes`, size: add('size'), records: add('records'),
                           ours: add('ours'), lightning: add('lightning'), postcssParse: add('postcssParse'),
                           postcssRoundTrip: add('postcssRoundTrip') });
}

const mbps = (size, seconds) => size / seconds / 1e6;
const f1 = (x) => x.toFixed(1);
const f2 = (x) => x.toFixed(2);
console.log(`\nlightningcss ${versionOf('lightningcss')}, postcss ${versionOf('postcss')}, node ${process.version}; ` +
            `${warmup} warm-up runs, median of ${runs} runs in each of ${rounds} rounds\n`);
console.log('| input | MB | rv12_css import MB/s | lightningcss transform MB/s | ratio | ' +
            'postcss parse MB/s | ratio | postcss parse+toString MB/s | ratio |');
console.log('|---|---:|---:|---:|---:|---:|---:|---:|---:|');
for (const r of rows) {
  const ours = mbps(r.size, r.ours);
  const cells = [r.lightning, r.postcssParse, r.postcssRoundTrip].map((s) => {
    const peer = mbps(r.size, s);
    return `${f1(peer)} | ${f2(ours / peer)}x`;
  });
  console.log(`| ${r.file} | ${f2(r.size / 1e6)} | ${f1(ours)} | ${cells.join(' | ')} |`);
}
console.log('\nratio: our throughput divided by the peer\'s; the targets are 12x lightningcss by bytes over the ' +
            'real sheets, 8x on each of them above 5 KB and 8x on the 128,000-rule sheet.');
