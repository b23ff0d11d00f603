// Writes the playground: one page holding everything it runs, the module
// among it, so that it works from a file as from any static server.
//
//   node build.mjs --package DIR --source REPOSITORY --out playground.html
//
// DIR is the staged npm package (index.js and rv12css-prepare.wasm).
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const EXAMPLES = ['examples/document.css', 'examples/explain.css', 'tests/data/normalize.css', 'tests/data/water.css',
  'tests/data/purecss.css'];

function option(name) {
  const at = process.argv.indexOf(name);
  if (at < 0 || at + 1 >= process.argv.length) throw new Error(`missing ${name}`);
  return process.argv[at + 1];
}

const packageDir = option('--package');
const repository = option('--source');
const out = option('--out');

// Nothing in a data block may end it early.
const inBlock = (text) => text.replace(/<\/(script)/gi, '<\\/$1').replace(/<!--/g, '<\\!--');
const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;

const script = fs.readFileSync(path.join(here, 'playground.js'), 'utf8');
// Browsers start a worker from a file: page only as a classic script, so the
// package's module is turned into one: its exports become plain
// declarations, and its own location (used only when no bytes are given,
// which the worker always gives) the worker's.
function classicScript(module) {
  const script = module.replace(/^export (?=(?:async function|function|class|const|let) )/gm, '')
    .replace(/\bimport\.meta\.url\b/g, 'self.location.href');
  const left = /^\s*(?:export|import)\s[^(]/m.exec(script);
  if (left) throw new Error(`index.js: "${left[0].trim()}" has no classic form`);
  return script;
}
const worker = classicScript(fs.readFileSync(path.join(packageDir, 'index.js'), 'utf8')) + '\n' +
  fs.readFileSync(path.join(here, 'worker.js'), 'utf8');
// The module that has everything: the page offers to prepare a sheet first.
const module = fs.readFileSync(path.join(packageDir, 'rv12css-prepare.wasm')).toString('base64');
const examples = EXAMPLES.map((file) => ({ name: path.basename(file), text: fs.readFileSync(path.join(repository, file), 'utf8') }));
const examplesJson = JSON.stringify(examples).replace(/</g, '\\u003c');

// The preview page runs in a frame of this page and keeps its own policy;
// its one script must pass this page's as well, so its hash is named here.
const { createFilter } = await import(pathToFileURL(path.resolve(packageDir, 'index.js')).href);
const filter = await createFilter(fs.readFileSync(path.join(packageDir, 'rv12css-prepare.wasm')));
const previewPolicy = /script-src ([^;"]+)/.exec(filter.preview('p { color: red }'))[1];

const policy = [
  "default-src 'none'",
  `script-src ${hash(script)} ${previewPolicy} 'wasm-unsafe-eval'`,
  'worker-src blob:',
  "style-src 'unsafe-inline'",
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');

const page = fs.readFileSync(path.join(here, 'playground.html'), 'utf8')
  .replace('@POLICY@', () => policy)
  .replace('@EXAMPLES@', () => examplesJson)
  .replace('@WORKER@', () => inBlock(worker))
  .replace('@MODULE@', () => module)
  .replace('@SCRIPT@', () => script);
fs.writeFileSync(out, page);
