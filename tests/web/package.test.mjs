// The npm package as a user gets it: `npm pack` makes the tarball, which is
// installed offline into an empty project, whose program imports it by name.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { nativeDir, packageDir, source } from './support.mjs';

const npm = process.env.RV12_NPM || 'npm';
const run = (program, args, cwd) => execFileSync(program, args, { cwd, maxBuffer: 1 << 28 });
const tool = (...args) => run(path.join(nativeDir(), 'rv12css'), args, source());

test('packed, installed offline into an empty project, imported by name: the tool\'s bytes', () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'rv12css-npm-'));
  try {
    const packed = JSON.parse(run(npm, ['pack', '--json', '--pack-destination', work], packageDir()));
    const files = packed[0].files.map((f) => f.path).sort();
    assert.deepEqual(files, ['LICENSE', 'README.md', 'index.d.ts', 'index.js', 'package.json', 'rv12css-prepare.wasm',
      'rv12css.wasm']);

    const project = path.join(work, 'project');
    fs.mkdirSync(project);
    fs.writeFileSync(path.join(project, 'package.json'), JSON.stringify({ name: 'consumer', private: true, type: 'module' }));
    run(npm, ['install', '--offline', '--no-audit', '--no-fund', '--ignore-scripts', path.join(work, packed[0].filename)], project);
    const installed = JSON.parse(fs.readFileSync(path.join(project, 'node_modules/rv12css/package.json')));
    assert.deepEqual(Object.keys(installed.dependencies ?? {}), []);
    fs.copyFileSync(path.join(source(), 'tests/web/consumer.mjs'), path.join(project, 'consumer.mjs'));

    const sheet = 'examples/document.css';
    const out = path.join(work, 'out');
    fs.mkdirSync(out);
    run(process.execPath, [path.join(project, 'consumer.mjs'), path.join(source(), sheet), out], project);
    const got = (name) => fs.readFileSync(path.join(out, name));
    const absolute = path.join(source(), sheet);
    const blockFile = path.join(work, 'native.block');
    assert.ok(got('import.json').equals(tool('import', '--json', '-o', blockFile, absolute)), 'import --json');
    assert.ok(got('block').equals(fs.readFileSync(blockFile)), 'the style block');
    assert.ok(got('export.css').equals(tool('export', path.join(out, 'import.json'))), 'export of the description');
    assert.ok(got('explain.json').equals(tool('explain', '--json', absolute)), 'explain --json');
    assert.ok(got('preview.html').equals(tool('preview', absolute)), 'preview');
    const preparedFile = path.join(work, 'native.prepared.css');
    assert.ok(got('prepare.json').equals(tool('prepare', '--json', '-o', preparedFile, absolute)), 'prepare --json');
    assert.ok(got('prepared.css').equals(fs.readFileSync(preparedFile)), 'the prepared sheet');
    assert.equal(got('refusal').toString(), 'true 9 import failed with result 9: the CSS text holds no rules');

    // The declarations, as a TypeScript project sees the installed package:
    // its uses compile, and the misuses marked in the file must not.
    fs.copyFileSync(path.join(source(), 'tests/web/consumer_types.ts'), path.join(project, 'consumer_types.ts'));
    fs.writeFileSync(path.join(project, 'tsconfig.json'), JSON.stringify({
      compilerOptions: { strict: true, noEmit: true, module: 'node16', moduleResolution: 'node16', target: 'es2022',
        lib: ['es2022', 'dom'], types: [] },
      files: ['consumer_types.ts'],
    }));
    const tsc = process.env.RV12_TSC;
    assert.ok(tsc, 'RV12_TSC names no TypeScript compiler (Debian: node-typescript)');
    run(tsc, ['-p', project], project);
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
});
