// A program that uses the installed package as any project would: by its
// name, with the module loaded from beside index.js. Writes what it got into
// the folder it is given.
import { writeFileSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { importCss, exportCss, explain, preview, prepare, RV12Error } from 'rv12css';

const [sheet, out] = process.argv.slice(2);
const bytes = readFileSync(sheet);
const imported = await importCss(bytes, { file: sheet });
writeFileSync(join(out, 'block'), imported.block);
writeFileSync(join(out, 'import.json'), imported.json);
writeFileSync(join(out, 'export.css'), await exportCss(imported.description, { bytes: true }));
writeFileSync(join(out, 'explain.json'), await explain(bytes, { file: sheet, json: true }));
writeFileSync(join(out, 'preview.html'), await preview(bytes, { file: sheet }));
const prepared = await prepare(bytes, { file: sheet });
writeFileSync(join(out, 'prepare.json'), prepared.json);
writeFileSync(join(out, 'prepared.css'), prepared.sheet);
try {
  await importCss('/* no rules */');
  writeFileSync(join(out, 'refusal'), 'none');
} catch (error) {
  writeFileSync(join(out, 'refusal'), `${error instanceof RV12Error} ${error.code} ${error.message}`);
}
