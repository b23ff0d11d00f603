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
  let last = null;

  function send(job) {
    sent += 1;
    worker.postMessage({ id: sent, file: fileName, ...job });
    status.textContent = 'working\u2026';
  }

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

  worker.onmessage = (event) => {
    const answer = event.data;
    if (answer.id !== sent) return;  // a newer text is on its way
    last = answer;
    if (answer.page !== undefined) {
      frame.addEventListener('load', shownNow, { once: true });
      frame.srcdoc = answer.page;
    }
    showFindings(answer.findings);
    const styles = answer.json ? JSON.parse(answer.json).styles.length : 0;
    status.textContent = answer.error
      ? answer.error.message
      : `${styles} ${styles === 1 ? 'style' : 'styles'}, ${answer.block.length} bytes \u00b7 ${Math.round(answer.ms)} ms`;
    status.classList.toggle('refused', Boolean(answer.error));
    for (const id of ['get-block', 'get-json', 'get-css']) $(id).disabled = !answer.block;
    $('get-page').disabled = answer.page === undefined;
    if (answer.page === undefined) shownNow();
  };

  // Counts the answers shown in full, their page loaded (the tests and the
  // benchmarks wait on it).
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
  $('get-block').addEventListener('click', () => download(`${stem()}.block`, last.block, 'application/octet-stream'));
  $('get-json').addEventListener('click', () => download(`${stem()}.json`, last.json, 'application/json'));
  $('get-css').addEventListener('click', () => download(`${stem()}.host.css`, last.css, 'text/css'));
  $('get-page').addEventListener('click', () => download(`${stem()}.preview.html`, last.page, 'text/html'));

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
