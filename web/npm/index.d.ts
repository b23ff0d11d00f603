// Types of the rv12css package (index.js).

/** How a file's bytes are read; without it, a byte-order mark or a guess decides, as rv12css does. */
export type Encoding = 'ansi' | 'utf-8' | 'utf-16le' | 'utf-16be';

/** CSS text: a string (taken as UTF-8), or a file's bytes as they are. */
export type CssInput = string | Uint8Array | ArrayBuffer;

export interface TextOptions {
  /** Only for bytes: a string is always UTF-8. */
  encoding?: Encoding;
  /** The name the findings and the preview page give the text (default "input.css"). */
  file?: string;
  /** The commands' --prepare: the text prepared first, as prepare() does with its defaults. */
  prepare?: boolean;
}

export interface PrepareOptions {
  /** Only for bytes: a string is always UTF-8. */
  encoding?: Encoding;
  /** The name the report gives the text (default "input.css"). */
  file?: string;
  /** The medium whose @media rules apply (default "screen"). */
  medium?: 'screen' | 'print';
  /** CSS pixels, for rem and em (default 16). */
  rootFontSize?: number;
  /** CSS pixels, for vw, vh and @media widths (default 1280 and 800). */
  viewportWidth?: number;
  viewportHeight?: number;
}

export interface Rewrite {
  line: number;
  column: number;
  kind: 'rewritten' | 'left-as-written';
  [field: string]: unknown;
}

/** What `rv12css prepare --json` prints. */
export interface RewriteReport {
  file: string;
  encoding: Encoding;
  rewrites: Rewrite[];
  summary: Record<string, number>;
}

export interface PrepareResult {
  /** The prepared sheet, byte for byte what `rv12css prepare -o` writes: in the encoding the text was read in. */
  sheet: Uint8Array;
  /** What `rv12css prepare --json` prints. */
  json: string;
  /** json, parsed. */
  readonly report: RewriteReport;
  /** sheet as a string. */
  readonly css: string;
}

/** The filter refused the input (code is its result code), or the tool did (code null: unreadable text, a description that does not parse). */
export class RV12Error extends Error {
  readonly name: 'RV12Error';
  readonly code: number | null;
  readonly file: string;
}

export interface ImportResult {
  /** The style block, byte for byte what `rv12css import -o` writes. */
  block: Uint8Array;
  /** What `rv12css import --json` prints. */
  json: string;
  /** json, parsed (see the tool's README for its schema). */
  readonly description: StyleDescription;
}

/** The description `import --json` prints and the export reads back. */
export interface StyleDescription {
  source: string;
  block?: { size: number; records: number };
  input?: { encoding: Encoding; encodingGuessed: boolean };
  styles: Array<Record<string, unknown>>;
}

export interface Finding {
  line: number;
  column: number;
  offset: number;
  kind: string;
  property?: string;
  value?: string;
  selector?: string;
  message: string;
}

/** What `rv12css explain --json` prints for one file. */
export interface Findings {
  file: string;
  encoding: Encoding;
  encodingGuessed: boolean;
  findings: Finding[];
  summary: Record<string, number>;
}

export interface ExportOptions {
  /** The name messages give the input (default "input.json"). */
  file?: string;
  /** Called with each warning the tool would print about a description. */
  onWarning?: (warning: string) => void;
  /** The CSS as the filter wrote it (Windows-1252 bytes) rather than as a string. */
  bytes?: boolean;
}

/** What an export takes: a description (an object or its JSON text), a style block or a document block. */
export type ExportInput = StyleDescription | string | Uint8Array | ArrayBuffer;

export interface Filter {
  importCss(text: CssInput, options?: TextOptions): ImportResult;
  exportCss(input: ExportInput, options?: ExportOptions & { bytes?: false }): string;
  exportCss(input: ExportInput, options: ExportOptions & { bytes: true }): Uint8Array;
  explain(text: CssInput, options?: TextOptions & { json?: false }): Findings;
  explain(text: CssInput, options: TextOptions & { json: true }): string;
  preview(text: CssInput, options?: TextOptions & { bytes?: false }): string;
  preview(text: CssInput, options: TextOptions & { bytes: true }): Uint8Array;
  prepare(text: CssInput, options?: PrepareOptions): PrepareResult;
}

/**
 * The module loaded from its bytes, a compiled module, a Response or a URL; by default rv12css.wasm beside index.js,
 * which has no prepare (rv12css-prepare.wasm has everything).
 */
export function createFilter(source?: Uint8Array | ArrayBuffer | WebAssembly.Module | Response | URL | string): Promise<Filter>;

export function importCss(text: CssInput, options?: TextOptions): Promise<ImportResult>;
export function exportCss(input: ExportInput, options?: ExportOptions & { bytes?: false }): Promise<string>;
export function exportCss(input: ExportInput, options: ExportOptions & { bytes: true }): Promise<Uint8Array>;
export function explain(text: CssInput, options?: TextOptions & { json?: false }): Promise<Findings>;
export function explain(text: CssInput, options: TextOptions & { json: true }): Promise<string>;
export function preview(text: CssInput, options?: TextOptions & { bytes?: false }): Promise<string>;
export function preview(text: CssInput, options: TextOptions & { bytes: true }): Promise<Uint8Array>;
export function prepare(text: CssInput, options?: PrepareOptions): Promise<PrepareResult>;
