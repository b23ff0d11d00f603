// Compiled by tsc against the installed package's declarations (package.test.mjs):
// what a TypeScript project writes type-checks, and the lines marked below must not.
import { createFilter, exportCss, importCss, prepare, preview, RV12Error } from 'rv12css';
import type { Filter, Findings, ImportResult } from 'rv12css';

export async function use(bytes: Uint8Array): Promise<number> {
  const imported: ImportResult = await importCss(bytes, { encoding: 'utf-16le', file: 'a.css' });
  const block: Uint8Array = imported.block;
  const count: number = imported.description.styles.length;
  const css: string = await exportCss(imported.description);
  const raw: Uint8Array = await exportCss(block, { bytes: true, onWarning: (w: string) => void w });
  const page: string = await preview('p { color: red }');
  const filter: Filter = await createFilter(bytes);
  const findings: Findings = filter.explain(bytes);
  const json: string = filter.explain(bytes, { json: true });
  const line: number = findings.findings[0].line;
  const prepared = await prepare(bytes, { medium: 'print', rootFontSize: 14 });
  const sheet: string = prepared.css;
  const rewrites: number = prepared.report.rewrites.length + prepared.sheet.length;
  const again: ImportResult = filter.importCss(bytes, { prepare: true });
  try {
    filter.importCss('');
  } catch (error) {
    if (error instanceof RV12Error) return error.code ?? -1;
  }
  // @ts-expect-error: no such encoding
  await importCss(bytes, { encoding: 'latin-1' });
  // @ts-expect-error: without bytes: true the CSS is a string
  const notBytes: Uint8Array = await exportCss(block);
  // @ts-expect-error: no such medium
  await prepare(bytes, { medium: 'tv' });
  // @ts-expect-error: a number is no CSS text
  filter.preview(42);
  return count + css.length + raw.length + page.length + json.length + line + notBytes.length + sheet.length +
    rewrites + again.block.length;
}
