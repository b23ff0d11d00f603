// The WebAssembly module, through the npm package, against the native build:
// the same result codes, messages, blocks, texts, findings and pages. First
// against the command-line tool itself on every bundled sheet and fuzz
// corpus file, then against the native build of the same calls on seeded
// mutations of those inputs.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import {
  batchRecords, corpusFiles, difference, loadFilter, mutations, nativeDir, packageCalls, source,
} from './support.mjs';

const MUTATIONS = 10000;
const CHUNK = 500;
const SEED = 20270102;

const filter = await loadFilter();
const tool = (...args) => spawnSync(path.join(nativeDir(), 'rv12css'), args, { cwd: source(), maxBuffer: 1 << 30 });

// The package's answer as the tool would print it: its stdout bytes and
// warnings, or the message line and exit status 1. run is given the
// package's warning callback.
function asTool(run, file) {
  let stderr = '';
  const onWarning = (warning) => { stderr += `rv12css: ${file}: ${warning}\n`; };
  try {
    return { status: 0, stdout: Buffer.from(run(onWarning)), stderr };
  } catch (error) {
    if (error.name !== 'RV12Error') throw error;
    return { status: 1, stdout: Buffer.alloc(0), stderr: `${stderr}rv12css: ${file}: ${error.message}\n` };
  }
}

function sameAsTool(what, native, web) {
  assert.equal(web.stderr, native.stderr.toString('utf8'), `${what}: the message`);
  assert.equal(web.status, native.status, `${what}: the exit status`);
  assert.ok(web.stdout.equals(native.stdout), `${what}: the output differs from byte ${
    [...web.stdout].findIndex((b, i) => b !== native.stdout[i])} (${native.stdout.length} bytes natively, ${web.stdout.length} in WebAssembly)`);
}

const utf8 = new TextEncoder();

test('every bundled sheet and corpus file: the package prints what rv12css prints', () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'rv12css-web-'));
  try {
    for (const file of corpusFiles()) {
      const bytes = fs.readFileSync(path.join(source(), file));
      const blockFile = path.join(work, 'block');
      fs.rmSync(blockFile, { force: true });
      let imported;
      sameAsTool(`import --json ${file}`, tool('import', '--json', '-o', blockFile, file), asTool(() => {
        imported = filter.importCss(bytes, { file });
        return utf8.encode(imported.json);
      }, file));
      if (imported) {
        assert.ok(Buffer.from(imported.block).equals(fs.readFileSync(blockFile)), `import -o ${file}: the block`);
        const jsonFile = path.join(work, 'styles.json');
        fs.writeFileSync(jsonFile, imported.json);
        sameAsTool(`export of ${file}'s block`, tool('export', blockFile),
          asTool((onWarning) => filter.exportCss(imported.block, { file: blockFile, bytes: true, onWarning }), blockFile));
        sameAsTool(`export of ${file}'s description`, tool('export', jsonFile),
          asTool((onWarning) => filter.exportCss(imported.json, { file: jsonFile, bytes: true, onWarning }), jsonFile));
      }
      sameAsTool(`export ${file}`, tool('export', file), asTool((onWarning) => filter.exportCss(bytes, { file, bytes: true, onWarning }), file));
      sameAsTool(`explain --json ${file}`, tool('explain', '--json', file),
        asTool(() => utf8.encode(filter.explain(bytes, { file, json: true })), file));
      sameAsTool(`preview ${file}`, tool('preview', file), asTool(() => filter.preview(bytes, { file, bytes: true }), file));

      const sheetFile = path.join(work, 'prepared.css');
      fs.rmSync(sheetFile, { force: true });
      let prepared;
      sameAsTool(`prepare --json ${file}`, tool('prepare', '--json', '-o', sheetFile, file), asTool(() => {
        prepared = filter.prepare(bytes, { file });
        return utf8.encode(prepared.json);
      }, file));
      if (prepared) assert.ok(Buffer.from(prepared.sheet).equals(fs.readFileSync(sheetFile)), `prepare -o ${file}`);
      sameAsTool(`import --prepare ${file}`, tool('import', '--prepare', '--json', file),
        asTool(() => utf8.encode(filter.importCss(bytes, { file, prepare: true }).json), file));
      sameAsTool(`explain --prepare ${file}`, tool('explain', '--prepare', '--json', file),
        asTool(() => utf8.encode(filter.explain(bytes, { file, prepare: true, json: true })), file));
      sameAsTool(`preview --prepare ${file}`, tool('preview', '--prepare', file),
        asTool(() => filter.preview(bytes, { file, prepare: true, bytes: true }), file));
    }
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
});

test('prepare\'s options are the command\'s', () => {
  const file = 'tests/data/bootstrap.css';
  const bytes = fs.readFileSync(path.join(source(), file));
  const rows = [
    [['--media', 'print'], { medium: 'print' }],
    [['--root-font-size', '14', '--view-width', '600'], { rootFontSize: 14, viewportWidth: 600 }],
  ];
  for (const [flags, options] of rows) {
    sameAsTool(`prepare ${flags.join(' ')}`, tool('prepare', '--json', ...flags, file),
      asTool(() => utf8.encode(filter.prepare(bytes, { file, ...options }).json), file));
  }
});

test('the encodings a caller names are read as rv12css --encoding reads them', () => {
  const file = 'tests/data/normalize.css';
  for (const encoding of ['ansi', 'utf-8', 'utf-16le', 'utf-16be']) {
    const bytes = fs.readFileSync(path.join(source(), file));
    sameAsTool(`import --encoding ${encoding}`, tool('import', '--json', '--encoding', encoding, file),
      asTool(() => utf8.encode(filter.importCss(bytes, { encoding, file }).json), file));
  }
});

test('the module without prepare answers as the whole one, and refuses to prepare', async () => {
  const small = await loadFilter('rv12css.wasm');
  const seeds = corpusFiles().map((f) => fs.readFileSync(path.join(source(), f)));
  const inputs = [...seeds, ...mutations(seeds, 1000, SEED + 1)];
  inputs.forEach((bytes, i) => {
    const whole = packageCalls(filter, bytes, 'input.css');
    delete whole.prepare;
    delete whole['import-prepared'];
    const calls = packageCalls(small, bytes, 'input.css');
    for (const name of ['prepare', 'import-prepared']) {
      const refusal = calls[name];
      delete calls[name];
      // Text the tool cannot read is refused for that before preparing.
      if (!whole.import.status || whole.import.status > 0) {
        assert.deepEqual([refusal.status, refusal.message], [-1, 'this module has no prepare: rv12css-prepare.wasm has'], `${name} ${i}`);
      }
    }
    assert.equal(difference(whole, calls), null, `input ${i}`);
  });
});

test(`${MUTATIONS} seeded mutations: every call gives the native build's bytes`, () => {
  const seeds = corpusFiles().map((f) => fs.readFileSync(path.join(source(), f)));
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'rv12css-mutations-'));
  const statuses = new Set();
  try {
    const inputs = [...mutations(seeds, MUTATIONS, SEED)];
    for (let first = 0; first < inputs.length; first += CHUNK) {
      const dir = path.join(work, String(first));
      fs.mkdirSync(dir);
      const names = inputs.slice(first, first + CHUNK).map((bytes, i) => {
        const name = `m${String(first + i).padStart(5, '0')}.css`;
        fs.writeFileSync(path.join(dir, name), bytes);
        return name;
      });
      const records = batchRecords([dir]);
      assert.deepEqual(records.map((r) => r.file), names);
      records.forEach((record, i) => {
        const bytes = inputs[first + i];
        const problem = difference(record.calls, packageCalls(filter, bytes, record.file));
        assert.equal(problem, null, `${record.file} (${bytes.toString('latin1').slice(0, 80)}...): ${problem}`);
        statuses.add(record.calls.import.status);
      });
      fs.rmSync(dir, { recursive: true });
    }
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
  // Mutations that all succeed, or all fail, would test one path only.
  assert.ok(statuses.has(0) && statuses.size > 1, `import results seen: ${[...statuses]}`);
});
