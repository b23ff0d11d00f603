// What the web tests share: where the builds are, the package's filter, the
// inputs, seeded mutations of them, and the native batch program's records.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

function required(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set (ctest sets it; see web/CMakeLists.txt)`);
  return value;
}

export const source = () => required('RV12_SOURCE_DIR');
export const nativeDir = () => required('RV12_NATIVE_DIR');
export const packageDir = () => required('RV12_PACKAGE_DIR');

// The package's filter on one of its modules: by default the one that has everything.
export async function loadFilter(module = 'rv12css-prepare.wasm') {
  const { createFilter } = await import(pathToFileURL(path.join(packageDir(), 'index.js')).href);
  return createFilter(fs.readFileSync(path.join(packageDir(), module)));
}

function filesIn(dir) {
  return fs.readdirSync(dir, { withFileTypes: true })
    .flatMap((e) => (e.isDirectory() ? filesIn(path.join(dir, e.name)) : e.name.startsWith('.') ? [] : [path.join(dir, e.name)]))
    .sort();
}

// The sheets of tests/data and every fuzz corpus, as paths from the source folder.
export function corpusFiles() {
  const root = source();
  const sheets = fs.readdirSync(path.join(root, 'tests/data')).filter((n) => n.endsWith('.css')).sort()
    .map((n) => `tests/data/${n}`);
  const fuzz = filesIn(path.join(root, 'fuzz/corpus')).map((p) => path.relative(root, p));
  return [...sheets, ...fuzz];
}

// ---- seeded mutations ---------------------------------------------------

function random(seed) {  // mulberry32
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = Math.imul(a ^ (a >>> 15), 1 | a);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Pieces the parser and the conversions decide on.
const TOKENS = ['{', '}', ';', ':', ',', '/*', '*/', '@media print{', '@import "x";', '!important', '\\', '"', "'",
  '\0', '\n', '\t', '1e308', '99999999999999999999999999pt', '.5px', '-0.00000000000000000001em', '1638.35pt',
  '0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001pt',
  '1'.repeat(320) + '.5pt', '12.', '-.75in', '3.14159265358979323846cm', '150%', 'rgb(300,0,0)', '#abc', '#a1b2c3',
  'threedface', 'inherit', 'font-size:', 'margin-left:', 'line-height:', 'text-indent:', 'font-family:',
  'border:1px solid red;', 'display:table-cell;', 'list-style-type:lower-roman;', 'font-weight:bold;', '\u00e9',
  '\u20ac', '\uff1b', '\ud83d\ude00', 'h1,h2 > p.x', 'p{color:red}', 'a:hover{}', '*{}', '#id{}'];
const TOKEN_BYTES = TOKENS.map((t) => Buffer.from(t, 'utf8'));
const MARKS = [Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from([0xff, 0xfe]), Buffer.from([0xfe, 0xff])];

function utf16(bytes, little) {
  const units = Buffer.from(bytes.toString('utf8'), 'utf16le');
  if (!little) units.swap16();
  return Buffer.concat([little ? MARKS[1] : MARKS[2], units]);
}

// count inputs made from the seeds, the same ones for the same seed number.
export function* mutations(seeds, count, seed) {
  const next = random(seed);
  const below = (n) => Math.floor(next() * n);
  for (let i = 0; i < count; i++) {
    let bytes = seeds[below(seeds.length)];
    if (bytes.length > 4096) {
      const size = 256 + below(3840);
      const at = below(bytes.length - size);
      bytes = bytes.subarray(at, at + size);
    }
    bytes = Buffer.from(bytes);
    for (let steps = 1 + below(4); steps > 0; steps--) {
      const at = below(bytes.length + 1);
      switch (below(6)) {
        case 0:
          if (bytes.length) bytes[Math.min(at, bytes.length - 1)] = below(256);
          break;
        case 1:
          bytes = Buffer.concat([bytes.subarray(0, at), TOKEN_BYTES[below(TOKEN_BYTES.length)], bytes.subarray(at)]);
          break;
        case 2:
          bytes = Buffer.concat([bytes.subarray(0, at), bytes.subarray(Math.min(bytes.length, at + 1 + below(64)))]);
          break;
        case 3: {
          const piece = bytes.subarray(at, at + below(128));
          bytes = Buffer.concat([bytes.subarray(0, at), piece, piece, bytes.subarray(at + piece.length)]);
          break;
        }
        case 4: {
          const other = seeds[below(seeds.length)];
          const from = below(other.length + 1);
          bytes = Buffer.concat([bytes.subarray(0, at), other.subarray(from, from + below(256)), bytes.subarray(at)]);
          break;
        }
        default:
          bytes = bytes.subarray(0, at);
      }
    }
    const form = below(20);
    if (form === 0) bytes = Buffer.concat([MARKS[0], bytes]);
    else if (form === 1 || form === 2) bytes = utf16(bytes, form === 1);
    yield bytes;
  }
}

// ---- the native batch program ---------------------------------------------

// rv12_web_batch's records: [{file, calls: {name: {status, output, block, message}}}]; block is
// the bytes a call made (a style block, a prepared sheet).
export function batchRecords(files) {
  const out = execFileSync(path.join(nativeDir(), 'rv12_web_batch'), files, { maxBuffer: 1 << 30 });
  const records = [];
  let at = 0;
  const line = () => {
    const end = out.indexOf(10, at);
    const text = out.subarray(at, end).toString('latin1');
    at = end + 1;
    return text;
  };
  const take = (n) => {
    const bytes = out.subarray(at, at + n);
    at += n;
    return bytes;
  };
  while (at < out.length) {
    const head = line();
    if (head.startsWith('file ')) {
      records.push({ file: head.slice(5), calls: {} });
      continue;
    }
    const [name, status, output, block, message] = head.split(' ');
    records.at(-1).calls[name] = {
      status: Number(status), output: take(Number(output)), block: take(Number(block)),
      message: take(Number(message)).toString('utf8'),
    };
  }
  return records;
}

// ---- the same calls through the package -------------------------------------

const utf8 = new TextEncoder();

function answer(run) {
  try {
    return { status: 0, message: '', block: Buffer.alloc(0), ...run() };
  } catch (error) {
    if (error.name !== 'RV12Error') throw error;
    return { status: error.code ?? -1, output: Buffer.alloc(0), block: Buffer.alloc(0), message: error.message };
  }
}

// What rv12_web_batch records for one input, made through the package.
export function packageCalls(filter, bytes, file) {
  const calls = {};
  let report;
  calls.import = answer(() => {
    const r = filter.importCss(bytes);
    report = r.json;
    return { output: Buffer.from(utf8.encode(r.json)), block: Buffer.from(r.block) };
  });
  calls.explain = answer(() => ({ output: Buffer.from(utf8.encode(filter.explain(bytes, { file, json: true }))) }));
  calls.preview = answer(() => ({ output: Buffer.from(filter.preview(bytes, { file, bytes: true })) }));
  calls.prepare = answer(() => {
    const r = filter.prepare(bytes, { file });
    return { output: Buffer.from(utf8.encode(r.json)), block: Buffer.from(r.sheet) };
  });
  calls['import-prepared'] = answer(() => {
    const r = filter.importCss(bytes, { prepare: true });
    return { output: Buffer.from(utf8.encode(r.json)), block: Buffer.from(r.block) };
  });
  if (calls.import.block.length) {
    const exported = (input) => answer(() => {
      let message = '';
      const output = Buffer.from(filter.exportCss(input, { file, bytes: true, onWarning: (w) => { message += `${w}\n`; } }));
      return { output, message };
    });
    calls['export-block'] = exported(calls.import.block);
    calls['export-json'] = exported(report);
  }
  return calls;
}

// The first difference between two sets of calls, in words; null when none.
export function difference(native, web) {
  const names = new Set([...Object.keys(native), ...Object.keys(web)]);
  for (const name of names) {
    const a = native[name], b = web[name];
    if (!a || !b) return `${name}: made by ${a ? 'the native build' : 'the package'} only`;
    if (a.status !== b.status) return `${name}: status ${a.status} natively, ${b.status} in WebAssembly`;
    if (a.message !== b.message) return `${name}: message "${a.message}" natively, "${b.message}" in WebAssembly`;
    for (const part of ['output', 'block']) {
      if (!a[part].equals(b[part])) {
        let i = 0;
        while (i < a[part].length && a[part][i] === b[part][i]) i++;
        return `${name}: the ${part} differs from byte ${i} (${a[part].length} bytes natively, ${b[part].length} in WebAssembly)`;
      }
    }
  }
  return null;
}
