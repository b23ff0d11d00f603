// The WebAssembly build against the native one: the module's size, the
// import's (and the preview's) time in node and in Chromium beside the
// native time of the same calls, and the time from a keystroke in the
// playground to its updated preview on bootstrap.css. Run through run.sh.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import zlib from 'node:zlib';

const require = createRequire(import.meta.url);
const [root, wasmDir, nativeDir] = process.argv.slice(2);
const ROUNDS = Number(process.env.ROUNDS || 15);
const WARMUP = 3;
const KEYSTROKES = Number(process.env.KEYSTROKES || 15);
const packageDir = path.join(wasmDir, 'npm');
const sheets = fs.readdirSync(path.join(root, 'tests/data')).filter((n) => n.endsWith('.css')).sort()
  .map((n) => path.join(root, 'tests/data', n));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

function timed(run) {
  for (let i = 0; i < WARMUP; i++) run();
  const times = [];
  for (let i = 0; i < ROUNDS; i++) {
    const start = performance.now();
    run();
    times.push(performance.now() - start);
  }
  return median(times);
}

// ---- size ------------------------------------------------------------------
const wasm = fs.readFileSync(path.join(packageDir, 'rv12css.wasm'));
const whole = fs.readFileSync(path.join(packageDir, 'rv12css-prepare.wasm'));
const page = fs.readFileSync(path.join(wasmDir, 'playground.html'));
console.log('size');
console.log(`  rv12css.wasm          ${kb(wasm.length)}, gzipped ${kb(zlib.gzipSync(wasm, { level: 9 }).length)} (target: 200 KB gzipped, preview included)`);
console.log(`  rv12css-prepare.wasm  ${kb(whole.length)}, gzipped ${kb(zlib.gzipSync(whole, { level: 9 }).length)} (prepare too)`);
console.log(`  playground.html       ${kb(page.length)}, gzipped ${kb(zlib.gzipSync(page, { level: 9 }).length)}`);

// ---- node against native ------------------------------------------------------
const { createFilter } = await import(pathToFileURL(path.join(packageDir, 'index.js')).href);
let start = performance.now();
const filter = await createFilter(wasm);
console.log(`  compiling and starting the module in node: ${(performance.now() - start).toFixed(1)} ms`);

const native = {};
for (const line of execFileSync(path.join(nativeDir, 'rv12_web_batch'), ['--time', String(ROUNDS), ...sheets]).toString().trim().split('\n')) {
  const [name, importMs, previewMs] = line.split(' ');
  native[name] = { import: Number(importMs), preview: Number(previewMs) };
}

const node = {};
for (const sheet of sheets) {
  const bytes = fs.readFileSync(sheet);
  node[path.basename(sheet)] = {
    size: bytes.length,
    import: timed(() => filter.importCss(bytes)),
    preview: timed(() => filter.preview(bytes, { file: path.basename(sheet) })),
  };
}

// ---- Chromium --------------------------------------------------------------------
const { withChromium } = require(path.join(root, 'tests/browser/chromium.cjs'));
const files = { '/index.js': path.join(packageDir, 'index.js'), '/rv12css.wasm': path.join(packageDir, 'rv12css.wasm') };
for (const sheet of sheets) files[`/data/${path.basename(sheet)}`] = sheet;
const types = { '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css' };
const server = http.createServer((request, response) => {
  if (request.url === '/') {
    response.writeHead(200, { 'content-type': 'text/html' });
    response.end('<!DOCTYPE html><title>bench</title>');
    return;
  }
  const file = files[request.url];
  if (!file) { response.writeHead(404); response.end(); return; }
  response.writeHead(200, { 'content-type': types[path.extname(file)] });
  response.end(fs.readFileSync(file));
});
await new Promise((listening) => server.listen(0, '127.0.0.1', listening));
const origin = `http://127.0.0.1:${server.address().port}`;

let browserTimes;
let keystrokes;
await withChromium(async (browser) => {
  const tab = await browser.newPage();
  await tab.goto(`${origin}/`);
  browserTimes = await tab.evaluate(async (names, rounds, warmup) => {
    const { createFilter } = await import('/index.js');
    const started = performance.now();
    const filter = await createFilter(await (await fetch('/rv12css.wasm')).arrayBuffer());
    const result = { load: performance.now() - started };
    const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
    const timed = (run) => {
      for (let i = 0; i < warmup; i++) run();
      const times = [];
      for (let i = 0; i < rounds; i++) {
        const start = performance.now();
        run();
        times.push(performance.now() - start);
      }
      return median(times);
    };
    for (const name of names) {
      const bytes = new Uint8Array(await (await fetch(`/data/${name}`)).arrayBuffer());
      result[name] = { import: timed(() => filter.importCss(bytes)), preview: timed(() => filter.preview(bytes, { file: name })) };
    }
    return result;
  }, sheets.map((s) => path.basename(s)), ROUNDS, WARMUP);
  await tab.close();

  // A keystroke in the playground to its preview shown (the page loaded in
  // the frame), on bootstrap.css; each key waits for the last one's preview.
  const playground = await browser.newPage();
  await playground.setViewport({ width: 1400, height: 900 });
  await playground.goto(pathToFileURL(path.join(wasmDir, 'playground.html')).href);
  const updates = () => playground.evaluate(() => Number(document.body.dataset.updates || 0));
  const waitAfter = (n) => playground.waitForFunction((k) => Number(document.body.dataset.updates || 0) > k, { timeout: 120000 }, n);
  await waitAfter(0);
  let before = await updates();
  await playground.$eval('#editor', (e, text) => { e.value = text; e.dispatchEvent(new Event('input')); },
    fs.readFileSync(path.join(root, 'tests/data/bootstrap.css'), 'utf8'));
  await waitAfter(before);
  await playground.evaluate(() => {
    window.latencies = [];
    let typed = 0;
    document.getElementById('editor').addEventListener('input', () => { typed = performance.now(); });
    new MutationObserver(() => window.latencies.push(performance.now() - typed))
      .observe(document.body, { attributes: true, attributeFilter: ['data-updates'] });
  });
  await playground.focus('#editor');
  await playground.$eval('#editor', (e) => e.setSelectionRange(e.value.length, e.value.length));
  for (let i = 0; i < KEYSTROKES; i++) {
    before = await updates();
    await playground.keyboard.type(i % 2 ? ' ' : '\n');
    await waitAfter(before);
  }
  keystrokes = await playground.evaluate(() => window.latencies);
  await playground.close();
});
server.close();

// ---- the table ------------------------------------------------------------------
console.log(`\nmedian of ${ROUNDS} calls, ms (native: rv12_web_batch --time, the same calls; ratio: native time / WebAssembly time, target >= 0.5)`);
console.log(`  module compiled and started in Chromium: ${browserTimes.load.toFixed(1)} ms`);
const pad = (text, width) => String(text).padStart(width);
console.log(`  ${'sheet'.padEnd(26)}${pad('KB', 8)} | import: ${pad('native', 8)}${pad('node', 8)}${pad('ratio', 7)}${pad('chromium', 10)}${pad('ratio', 7)} | preview: ${pad('native', 8)}${pad('node', 8)}${pad('chromium', 10)}`);
for (const sheet of sheets) {
  const name = path.basename(sheet);
  const n = native[name], w = node[name], c = browserTimes[name];
  console.log(`  ${name.padEnd(26)}${pad((w.size / 1024).toFixed(1), 8)} | ${' '.repeat(8)}${pad(n.import.toFixed(2), 8)}${pad(w.import.toFixed(2), 8)}${pad((n.import / w.import).toFixed(2), 7)}${pad(c.import.toFixed(2), 10)}${pad((n.import / c.import).toFixed(2), 7)} | ${' '.repeat(9)}${pad(n.preview.toFixed(2), 8)}${pad(w.preview.toFixed(2), 8)}${pad(c.preview.toFixed(2), 10)}`);
}
console.log(`\nplayground, bootstrap.css: a keystroke to its preview shown, ${keystrokes.length} keys: median ${median(keystrokes).toFixed(1)} ms, slowest ${Math.max(...keystrokes).toFixed(1)} ms (target <= 100 ms)`);
