// The rv12_css filter and the rv12css tool's reports, compiled to
// WebAssembly. The module is the tool's own C++: this file only hands it
// bytes and takes back what it prints.
//
//   import { importCss, exportCss, explain, preview, prepare } from 'rv12css';
//   const { block, description } = await importCss(cssText);
//
// or, with the module's bytes at hand (a bundle, a worker):
//
//   const filter = await createFilter(wasmBytes);
//   filter.importCss(cssText);

const ENCODINGS = ['ansi', 'utf-8', 'utf-16le', 'utf-16be'];
const MEDIA = ['screen', 'print'];

// WASI's error numbers, for the services the module may ask for and does not get.
const ERRNO_BADF = 8;
const ERRNO_NOSYS = 52;
const ERRNO_SPIPE = 70;

// The filter's text and the export's CSS are in Windows-1252: 0x80..0x9F
// here, the rest as in Latin-1.
const HIGH_1252 = [
  0x20ac, 0x81, 0x201a, 0x192, 0x201e, 0x2026, 0x2020, 0x2021, 0x2c6, 0x2030, 0x160, 0x2039, 0x152, 0x8d, 0x17d,
  0x8f, 0x90, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014, 0x2dc, 0x2122, 0x161, 0x203a, 0x153, 0x9d,
  0x17e, 0x178,
];

/** A refusal: the filter's result code (or null when the tool itself refused the input) and the tool's message. */
export class RV12Error extends Error {
  constructor(message, code, file) {
    super(message);
    this.name = 'RV12Error';
    this.code = code;
    this.file = file;
  }
}

function decode1252(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += 8192) {
    const part = Array.from(bytes.subarray(i, i + 8192), (b) => (b >= 0x80 && b < 0xa0 ? HIGH_1252[b - 0x80] : b));
    text += String.fromCharCode(...part);
  }
  return text;
}

const utf8 = new TextEncoder();
const fromUtf8 = new TextDecoder('utf-8', { fatal: false });

// The module's few imports: its standard output is caught for the call that
// runs, standard error dropped; it has no files.
function imports(state) {
  const view = () => new DataView(state.memory.buffer);
  const nosys = () => -ERRNO_NOSYS;
  return {
    env: {
      emscripten_notify_memory_growth() {},
      __syscall_fchmod: nosys, __syscall_chmod: nosys, __syscall_ftruncate64: nosys, __syscall_stat64: nosys,
      __syscall_fstatat64: nosys, __syscall_lstat64: nosys, __syscall_getcwd: nosys, __syscall_readlink: nosys,
      __syscall_rename: nosys, __syscall_unlink: nosys,
    },
    wasi_snapshot_preview1: {
      fd_write(fd, iovs, count, written) {
        const v = view();
        let total = 0;
        for (let i = 0; i < count; i++) {
          const at = v.getUint32(iovs + i * 8, true), length = v.getUint32(iovs + i * 8 + 4, true);
          if (fd === 1 && length) state.output.push(new Uint8Array(state.memory.buffer, at, length).slice());
          total += length;
        }
        v.setUint32(written, total, true);
        return fd === 1 || fd === 2 ? 0 : ERRNO_BADF;
      },
      fd_seek: () => ERRNO_SPIPE,
      fd_close: () => 0,
      fd_fdstat_get(fd, stat) {
        if (fd > 2) return ERRNO_BADF;
        new Uint8Array(state.memory.buffer, stat, 24).fill(0);
        view().setUint8(stat, 2);  // a character device
        return 0;
      },
      clock_time_get(id, precision, time) {
        view().setBigUint64(time, BigInt(Math.round(Date.now() * 1e6)), true);
        return 0;
      },
      proc_exit(code) {
        throw new Error(`the rv12css module exited (${code})`);
      },
    },
  };
}

function joined(chunks) {
  let size = 0;
  for (const c of chunks) size += c.length;
  const all = new Uint8Array(size);
  let at = 0;
  for (const c of chunks) {
    all.set(c, at);
    at += c.length;
  }
  return all;
}

// --prepare: the text prepared in memory first.
const prepared = (options) => (options.prepare ? 1 : 0);

// A prepared sheet, in the encoding it was read in, as a string.
function decoded(bytes, encoding) {
  if (encoding === 'ansi') return decode1252(bytes);
  const label = encoding === 'utf-8' ? 'utf-8' : encoding;
  return new TextDecoder(label).decode(bytes);
}

function checkedEncoding(encoding) {
  if (encoding === undefined || encoding === null || encoding === '') return '';
  if (!ENCODINGS.includes(encoding)) {
    throw new TypeError(`unknown encoding "${encoding}"; the encodings are ${ENCODINGS.join(', ')}`);
  }
  return encoding;
}

// A file's bytes as they are, or a string as UTF-8 (which it then is).
function cssInput(input, options = {}) {
  if (typeof input === 'string') return { bytes: utf8.encode(input), encoding: 'utf-8' };
  if (input instanceof Uint8Array) return { bytes: input, encoding: checkedEncoding(options.encoding) };
  if (input instanceof ArrayBuffer) return { bytes: new Uint8Array(input), encoding: checkedEncoding(options.encoding) };
  throw new TypeError('the CSS text must be a string, a Uint8Array or an ArrayBuffer');
}

// What an export takes: a description (an object or its JSON text) or a block.
function exportInput(input) {
  if (input instanceof Uint8Array) return input;
  if (input instanceof ArrayBuffer) return new Uint8Array(input);
  if (typeof input === 'string') return utf8.encode(input);
  if (input && typeof input === 'object') return utf8.encode(JSON.stringify(input));
  throw new TypeError('an export takes a description of styles (an object or JSON text) or a block (a Uint8Array)');
}

class Filter {
  #state;
  #exports;

  constructor(instance, state) {
    this.#state = state;
    this.#exports = instance.exports;
  }

  // Runs one call of the module: the arguments copied in (strings as
  // pointers to them, numbers as they are), the printed bytes and the bytes
  // the call made copied out, everything the call was given freed again.
  #call(name, bytes, args, file) {
    const e = this.#exports;
    const state = this.#state;
    const strings = args.filter((a) => typeof a === 'string');
    const pieces = [bytes, ...strings.map((s) => utf8.encode(`${s}\0`))];
    const pointers = pieces.map((p) => {
      const at = e.malloc(Math.max(p.length, 1));
      if (!at) throw new RV12Error('out of memory', null, file);
      new Uint8Array(state.memory.buffer, at, p.length).set(p);
      return at;
    });
    state.output = [];
    try {
      let next = 1;
      const values = args.map((a) => (typeof a === 'string' ? pointers[next++] : a));
      const status = e[name](pointers[0], bytes.length, ...values);
      const output = joined(state.output);
      const message = this.#text(e.rv12_web_message());
      if (status !== 0) throw new RV12Error(message, status > 0 ? status : null, file);
      const made = new Uint8Array(state.memory.buffer, e.rv12_web_bytes(), e.rv12_web_bytes_size()).slice();
      return { output, made, message };
    } finally {
      state.output = [];
      for (const at of pointers) e.free(at);
    }
  }

  #text(at) {
    const bytes = new Uint8Array(this.#state.memory.buffer, at);
    return fromUtf8.decode(bytes.subarray(0, bytes.indexOf(0)));
  }

  importCss(text, options = {}) {
    const { bytes, encoding } = cssInput(text, options);
    const { output, made: block } = this.#call('rv12_web_import', bytes, [encoding, prepared(options)],
      options.file ?? 'input.css');
    const json = fromUtf8.decode(output);
    let description;
    return {
      block,
      json,
      get description() {
        description ??= JSON.parse(json);
        return description;
      },
    };
  }

  exportCss(input, options = {}) {
    const file = options.file ?? 'input.json';
    const { output, message } = this.#call('rv12_web_export', exportInput(input), [file], file);
    if (options.onWarning) for (const line of message.split('\n')) if (line) options.onWarning(line);
    return options.bytes ? output : decode1252(output);
  }

  explain(text, options = {}) {
    const { bytes, encoding } = cssInput(text, options);
    const file = options.file ?? 'input.css';
    const json = fromUtf8.decode(this.#call('rv12_web_explain', bytes, [encoding, file, prepared(options)], file).output);
    return options.json ? json : JSON.parse(json);
  }

  preview(text, options = {}) {
    const { bytes, encoding } = cssInput(text, options);
    const file = options.file ?? 'input.css';
    const page = this.#call('rv12_web_preview', bytes, [encoding, file, prepared(options)], file).output;
    return options.bytes ? page : fromUtf8.decode(page);
  }

  prepare(text, options = {}) {
    const { bytes, encoding } = cssInput(text, options);
    const file = options.file ?? 'input.css';
    const medium = options.medium ?? 'screen';
    if (!MEDIA.includes(medium)) throw new TypeError(`unknown medium "${medium}"; the media are ${MEDIA.join(' and ')}`);
    const sizes = [options.rootFontSize ?? 16, options.viewportWidth ?? 1280, options.viewportHeight ?? 800];
    if (!sizes.every((n) => typeof n === 'number' && n > 0 && Number.isFinite(n))) {
      throw new TypeError('rootFontSize, viewportWidth and viewportHeight are CSS pixels, above 0');
    }
    const { output, made: sheet } = this.#call('rv12_web_prepare', bytes, [encoding, file, medium, ...sizes], file);
    const json = fromUtf8.decode(output);
    let report;
    return {
      sheet,
      json,
      get report() {
        report ??= JSON.parse(json);
        return report;
      },
      get css() {
        return decoded(sheet, this.report.encoding);
      },
    };
  }
}

/**
 * Loads the module: from its bytes, a compiled WebAssembly.Module, a Response
 * or a URL; without a source, from rv12css.wasm beside this file. That one
 * has no prepare (its calls refuse to prepare); rv12css-prepare.wasm, beside
 * it, has everything.
 */
export async function createFilter(source) {
  let module;
  if (source instanceof WebAssembly.Module) module = source;
  else if (source instanceof Uint8Array || source instanceof ArrayBuffer) module = await WebAssembly.compile(source);
  else if (typeof Response !== 'undefined' && source instanceof Response) module = await WebAssembly.compile(await source.arrayBuffer());
  else module = await WebAssembly.compile(await moduleBytes(source));
  const state = { memory: null, output: [] };
  const instance = await WebAssembly.instantiate(module, imports(state));
  state.memory = instance.exports.memory;
  instance.exports._initialize();
  return new Filter(instance, state);
}

// node reads the file (its fetch takes no file: URLs); a browser fetches it.
async function moduleBytes(source) {
  const url = source ?? new URL(MODULE, import.meta.url);
  const isFile = (typeof url === 'string' && !/^[a-z]+:/i.test(url)) || String(url).startsWith('file:');
  if (typeof process !== 'undefined' && process.versions?.node && isFile) {
    // Named through a variable, so that a bundler for the browser leaves it be.
    const files = 'node:fs/promises';
    const { readFile } = await import(/* webpackIgnore: true */ /* @vite-ignore */ files);
    return readFile(url);
  }
  const response = await fetch(url);
  if (!response.ok) throw new Error(`cannot load ${url}: ${response.status}`);
  return response.arrayBuffer();
}

// The module the functions below load: rv12css.wasm, and, for prepare and
// the prepare option, rv12css-prepare.wasm, which holds everything.
const MODULE = './rv12css.wasm';
const PREPARE_MODULE = './rv12css-prepare.wasm';
const loaded = {};
const filter = (options) => {
  const name = options?.prepare ? PREPARE_MODULE : MODULE;
  return (loaded[name] ??= createFilter(name === MODULE ? undefined : new URL(name, import.meta.url)));
};

/** The style block and the description `rv12css import --json` prints. */
export async function importCss(text, options) {
  return (await filter(options)).importCss(text, options);
}

/** The CSS text the export writes for a description or a block. */
export async function exportCss(input, options) {
  return (await filter()).exportCss(input, options);
}

/** The findings `rv12css explain --json` prints. */
export async function explain(text, options) {
  return (await filter(options)).explain(text, options);
}

/** The page `rv12css preview` writes. */
export async function preview(text, options) {
  return (await filter(options)).preview(text, options);
}

/** The sheet `rv12css prepare -o` writes and the rewrites `prepare --json` prints. */
export async function prepare(text, options) {
  return (await filter({ prepare: true })).prepare(text, options);
}
