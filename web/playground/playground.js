// The playground page: the editor, the file drop, the examples, the findings
// and the downloads. The filter runs in a worker made from the page's own
// text; nothing is loaded from anywhere.
(() => {
  const $ = (id) => document.getElementById(id);
  const editor = $('editor');
  const frame = $('preview');
  const list = $('findings');
  const status = $('status');
  const examples = JSON.parse($('examples').textContent);
  const moduleBytes = Uint8Array.from(atob($('module').textContent.trim()), (c) => c.charCodeAt(0));
  const workerUrl = URL.createObjectURL(new Blob([$('worker-source').textContent], { type: 'text/javascript' }));
  const worker = new Worker(workerUrl);
  worker.postMessage({ module: moduleBytes }, [moduleBytes.buffer]);

  let sent = 0;
  let fileName = 'playground.css';

  // The last text sent, sent again when the prepare box changes.
  let lastJob = null;
  function send(job) {
    sent += 1;
    lastJob = job;
    worker.postMessage({ id: sent, file: fileName, prepare: $('prepare').checked, ...job });
    status.textContent = 'working\u2026';
  }
  $('prepare').addEventListener('change', () => { if (lastJob) send(lastJob); });

  // The text of a dropped file, as the editor shows it: by its byte-order
  // mark, else UTF-8 when it is valid, else Windows-1252.
  function shown(bytes) {
    if (bytes[0] === 0xff && bytes[1] === 0xfe) return new TextDecoder('utf-16le').decode(bytes.subarray(2));
    if (bytes[0] === 0xfe && bytes[1] === 0xff) return new TextDecoder('utf-16be').decode(bytes.subarray(2));
    try {
      return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    } catch {
      return new TextDecoder('windows-1252').decode(bytes);
    }
  }

  function place(finding) {
    const lines = editor.value.split('\n');
    let at = 0;
    for (let i = 0; i < finding.line - 1 && i < lines.length; i++) at += lines[i].length + 1;
    at += Math.min(finding.column - 1, (lines[finding.line - 1] ?? '').length);
    editor.focus();
    editor.setSelectionRange(at, at + 1);
    const lineHeight = parseFloat(getComputedStyle(editor).lineHeight) || 16;
    editor.scrollTop = Math.max(0, (finding.line - 3) * lineHeight);
  }

  function showFindings(report) {
    list.replaceChildren();
    for (const finding of report ? report.findings : []) {
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.className = `finding ${finding.kind}`;
      const where = document.createElement('span');
      where.className = 'where';
      where.textContent = `${finding.line}:${finding.column}`;
      const text = document.createElement('span');
      text.textContent = finding.message;
      button.append(where, ' ', text);
      button.addEventListener('click', () => place(finding));
      item.append(button);
      list.append(item);
    }
    $('findings-count').textContent = report ? String(report.findings.length) : '';
  }

  // The frame shows the preview page: loaded whole, or patched card by card
  // as the worker says (each answer in turn, none skipped, since the worker
  // counts on the frame showing what it sent).
  let frameWork = Promise.resolve();
  function showPage(page) {
    return new Promise((loaded) => {
      frame.addEventListener('load', () => {
        lazyCards(frame.contentDocument);
        loaded();
      }, { once: true });
      frame.srcdoc = page;
    });
  }
  // The frame shares this page's thread: a change to a card of a large sheet
  // would lay out every card again, and the editor would wait for it. Cards
  // out of sight are laid out when they come into view, at their own size.
  function lazyCards(doc) {
    const style = doc.createElement('style');
    style.textContent = 'main > article { content-visibility: auto; contain-intrinsic-size: auto 640px; }';
    doc.head.append(style);
  }
  // Parsed inert (no script of it runs), in the frame's document.
  function parsed(doc, html) {
    const holder = doc.createElement('template');
    holder.innerHTML = html;
    return holder.content.firstElementChild;
  }
  function patch({ top, toc, cards, count }) {
    const doc = frame.contentDocument;
    const main = doc.querySelector('main');
    const header = doc.querySelector('header.top');
    if (top !== null) {
      // The header's elements before its contents list, but the filter box:
      // the page's script listens to it.
      const next = parsed(doc, top);
      const before = Array.from(header.children).filter((e) => !e.matches('details.toc'));
      const after = Array.from(next.children);
      if (before.length === after.length) {
        after.forEach((child, i) => { if (!child.classList.contains('tools')) before[i].replaceWith(child); });
      } else {
        // Another set of elements: all of them anew (the filter box too).
        before.forEach((e) => e.remove());
        header.prepend(...after);
      }
    }
    if (toc !== null) header.querySelector('details.toc').replaceWith(parsed(doc, toc));
    // A card's line end stays where it is; one added comes with its own.
    for (const [i, html] of cards) {
      const card = parsed(doc, html);
      if (i < main.children.length) main.children[i].replaceWith(card);
      else main.append(card, '\n');
    }
    while (main.children.length > count) {
      const last = main.lastElementChild;
      if (last.nextSibling) last.nextSibling.remove();
      last.remove();
    }
  }

  worker.onmessage = (event) => {
    const answer = event.data;
    if (answer.download) return saved(answer);
    if ('findings' in answer) {
      showFindings(answer.findings);
      return;
    }
    if (answer.preview) {
      const preview = answer.preview;
      frameWork = frameWork.then(() => (preview.page !== undefined ? showPage(preview.page) : patch(preview))).then(shownNow);
    } else {
      frameWork = frameWork.then(shownNow);
    }
    const newest = answer.id === sent;
    if (!newest) return;
    status.textContent = answer.error
      ? answer.error.message
      : `${answer.styles} ${answer.styles === 1 ? 'style' : 'styles'} \u00b7 preview made in ${Math.round(answer.ms)} ms`;
    status.classList.toggle('refused', Boolean(answer.error));
    for (const id of ['get-block', 'get-json', 'get-css', 'get-page']) $(id).disabled = Boolean(answer.error);
  };

  // Counts the previews shown in full, their page loaded or patched (the
  // tests and the benchmarks wait on it).
  function shownNow() {
    document.body.dataset.updates = String(Number(document.body.dataset.updates || 0) + 1);
  }

  function download(name, data, type) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([data], { type }));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }
  const stem = () => fileName.replace(/\.[^.]*$/, '') || 'styles';
  const kinds = {
    block: ['.block', 'application/octet-stream'],
    json: ['.json', 'application/json'],
    css: ['.host.css', 'text/css'],
    page: ['.preview.html', 'text/html'],
  };
  function saved(answer) {
    if (answer.error) {
      status.textContent = answer.error.message;
      status.classList.add('refused');
      return;
    }
    const [suffix, type] = kinds[answer.download];
    download(stem() + suffix, answer.data, type);
  }
  for (const kind of Object.keys(kinds)) $(`get-${kind}`).addEventListener('click', () => worker.postMessage({ download: kind }));

  editor.addEventListener('input', () => send({ text: editor.value }));

  const picker = $('example');
  for (const [i, example] of examples.entries()) picker.add(new Option(example.name, String(i)));
  picker.addEventListener('change', () => {
    const example = examples[Number(picker.value)];
    if (!example) return;
    fileName = example.name;
    editor.value = example.text;
    send({ text: editor.value });
  });

  function open(file) {
    file.arrayBuffer().then((buffer) => {
      const bytes = new Uint8Array(buffer);
      fileName = file.name;
      editor.value = shown(bytes);
      send({ bytes });
    });
  }
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dropping');
    const file = event.dataTransfer.files[0];
    if (file) open(file);
  });
  $('file').addEventListener('change', () => {
    if ($('file').files[0]) open($('file').files[0]);
  });

  picker.value = '0';
  picker.dispatchEvent(new Event('change'));
})();
