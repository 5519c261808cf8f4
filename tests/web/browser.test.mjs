// ferrovane-web end to end in Debian's chromium, driven by playwright-core: each kind of page
// filled and read as a user would, axe-core run on every one of them.
//
// FERROVANE_WEB and FERROVANE_CLI name the built programs; chromium is found on PATH. Behind a
// proxy, FERROVANE_WEB_LISTEN is the address the server listens on and FERROVANE_WEB_BASE the
// proxy's address that the pages are asked at (its certificate may be self-signed).

import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createRequire } from 'node:module';
import { chromium } from 'playwright-core';

const require = createRequire(import.meta.url);
const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

const work = mkdtempSync(join(tmpdir(), 'ferrovane-web-'));
let server;
let base;
let context;
let page;

function onPath(program) {
  return execFileSync('sh', ['-c', `command -v ${program}`], { encoding: 'utf8' }).trim();
}

before(async () => {
  const demo = join(work, 'demo.sqlite');
  // Four times the demo's rows: the print of every form of a list runs long enough to cancel.
  execFileSync(process.env.FERROVANE_CLI, ['demo-db', demo, '--scale', '4', '--force']);
  const listen = process.env.FERROVANE_WEB_LISTEN ?? '127.0.0.1:0';
  server = spawn(process.env.FERROVANE_WEB, ['--sqlite', demo, '--listen', listen], {
    env: { ...process.env, HOME: work, XDG_CONFIG_HOME: join(work, 'config') },
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const served = await new Promise((resolve, reject) => {
    let said = '';
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const found = said.match(/http:\/\/[^\s]+\//);
      if (found) resolve(found[0].replace(/\/$/, ''));
    });
    server.on('exit', (code) => reject(new Error(`ferrovane-web ended with ${code}`)));
  });
  base = process.env.FERROVANE_WEB_BASE ?? served;
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  context = await chromium.launchPersistentContext(join(work, 'profile'), {
    executablePath: onPath('chromium'),
    headless: true,
    args,
    acceptDownloads: true,
    ignoreHTTPSErrors: base.startsWith('https:'),
    viewport: { width: 1024, height: 768 },
    locale: 'pt-BR',
  });
  page = context.pages()[0] ?? await context.newPage();
});

after(async () => {
  await context?.close();
  server?.kill('SIGTERM');
  rmSync(work, { recursive: true, force: true });
});

// axe-core on the page as it stands: no violation of WCAG 2.1 A and AA.
async function accessible(what) {
  await page.evaluate(axeSource);
  const result = await page.evaluate(() =>
    window.axe.run(document, { runOnly: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] }));
  const said = result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`);
  assert.deepEqual(said, [], `${what}: ${said.join('; ')}`);
}

async function downloadOf(click) {
  const [download] = await Promise.all([page.waitForEvent('download'), click()]);
  const file = join(work, download.suggestedFilename());
  await download.saveAs(file);
  return { file, name: download.suggestedFilename() };
}

// What a program writes of a downloaded file: a whole list's print or workbook is large.
const readBack = { encoding: 'utf8', maxBuffer: 256 * 1024 * 1024 };

function pdfText(file) {
  return execFileSync('pdftotext', ['-layout', file, '-'], readBack);
}

// That text holds what was expected of it, told without the whole text (a list's is large).
function holds(what, text, expected) {
  assert.ok(expected.test(text), `${what} does not hold ${expected}: ${text.slice(0, 300)}`);
}

// The record print of the list on the page: its file's name, and the texts its PDF holds.
async function recordPrintHolds(screen, ...texts) {
  const { file, name } = await downloadOf(() => page.click('button:has-text("Imprimir")'));
  assert.equal(name, `${screen}.pdf`);
  const text = pdfText(file);
  for (const expected of texts) holds(name, text, expected);
}

// The exports of the list on the page, read back: the CSV's first line and the workbook's sheet
// hold the column heading, and both hold each value.
async function exportsHold(heading, ...values) {
  const csv = await downloadOf(() => page.click('a:has-text("Exportar CSV")'));
  const text = readFileSync(csv.file, 'utf8');
  assert.ok(text.startsWith('\uFEFF'));
  holds('the CSV\'s first line', text.split('\r\n')[0], heading);
  const xlsx = await downloadOf(() => page.click('a:has-text("Exportar Excel")'));
  const sheet = execFileSync('unzip', ['-p', xlsx.file, 'xl/worksheets/sheet1.xml'], readBack);
  holds('the sheet', sheet, heading);
  for (const value of values) {
    holds('the CSV', text, value);
    holds('the sheet', sheet, value);
  }
}

const responsibilities = '/tela/w_con_responsabilidades';

async function selectResponsibilities() {
  await page.goto(base + responsibilities);
  await page.selectOption('#cod_respons', '7');
  await page.fill('#cod_org_busca', 'DAA');
  await page.click('button[name="procurar"]');
  await page.selectOption('#cod_org', '030200000000');
  await page.check('input[name="tipo_perfil"][value="T"]');
  await page.fill('#data', '2022-01-01');
  await page.click('button[name="consultar"]');
}

test('the index lists the eight screens', async () => {
  await page.goto(base + '/');
  assert.equal(await page.locator('ul.telas li a').count(), 8);
  assert.equal(await page.getAttribute('html', 'lang'), 'pt-BR');
  await accessible('index');
});

test('a list without a selection shows its rows, and a row chosen becomes current', async () => {
  await page.goto(base + '/tela/w_con_inativos');
  assert.match(await page.textContent('h1'), /Consulta de Inativos com Responsabilidade/);
  assert.match(await page.textContent('caption'), /Universidade do Estado do Corvessa/);
  assert.ok(await page.locator('thead th[scope="col"]').count() > 2);
  await accessible('list');
  await page.click('tbody tr:nth-child(2) td:first-child a');
  assert.equal(await page.textContent('tr.atual td:first-child a'), '2');
  await page.reload();
  assert.equal(await page.textContent('tr.atual td:first-child a'), '2');
});

test('the selection dialog is a form whose refusal stands beside its field', async () => {
  await page.goto(base + responsibilities);
  await accessible('selection form');
  await page.fill('#cod_org_busca', 'DAF');
  await page.click('button[name="procurar"]');
  await page.click('button[name="consultar"]');
  const refusal = page.locator('#cod_respons_recusa');
  assert.equal(await refusal.textContent(), 'Escolha o tipo de responsabilidade.');
  assert.equal(await page.getAttribute('#cod_respons', 'aria-describedby'), 'cod_respons_recusa');
  await accessible('selection form with a refusal');
});

test('at a phone\'s width the list scrolls in its own box and the page does not', async () => {
  await page.setViewportSize({ width: 360, height: 740 });
  try {
    await page.goto(base + '/tela/w_con_inativos');
    const widths = await page.evaluate(() => ({
      page: document.documentElement.scrollWidth,
      window: document.documentElement.clientWidth,
      list: document.querySelector('.lista').scrollWidth,
      box: document.querySelector('.lista').clientWidth,
    }));
    assert.ok(widths.page <= widths.window, JSON.stringify(widths));
    assert.ok(widths.list > widths.box, JSON.stringify(widths));
    await accessible('list at a phone\'s width');
  } finally {
    await page.setViewportSize({ width: 1024, height: 768 });
  }
});

test('the keyboard reaches the commands with a visible focus', async () => {
  await page.goto(base + '/tela/w_con_inativos');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  const focused = await page.evaluate(() => {
    const element = document.activeElement;
    const style = getComputedStyle(element);
    return { tag: element.tagName, outline: style.outlineStyle, width: style.outlineWidth };
  });
  assert.notEqual(focused.tag, 'BODY');
  assert.equal(focused.outline, 'solid', JSON.stringify(focused));
  assert.equal(focused.width, '3px', JSON.stringify(focused));
});

test('a selection lists its rows, and the form opens again with it', async () => {
  await selectResponsibilities();
  assert.ok(await page.locator('tbody tr').count() >= 1);
  assert.match(await page.textContent('caption'), /Consulta/);
  await page.goto(base + responsibilities);
  assert.equal(await page.inputValue('#cod_respons'), '7');
  assert.equal(await page.inputValue('#data'), '2022-01-01');
});

test('a selection that finds nothing says so on the page', async () => {
  await page.goto(base + responsibilities + '?selecao=1&cod_respons=7&cod_org=030200000000' +
    '&tipo_perfil=S&data=1900-01-01');
  assert.match(await page.textContent('.aviso'), /Nenhum registro foi encontrado/);
  await accessible('list without rows');
});

test('the prompt takes the registration number and refuses what its mask does not', async () => {
  await page.goto(base + '/tela/w_con_individual');
  assert.equal(await page.getAttribute('#valor', 'maxlength'), '8');
  // The browser holds to the mask's pattern too: one it could not read would let anything by.
  const mismatch = (text) => page.$eval('#valor', (input, value) => {
    input.value = value;
    return input.validity.patternMismatch;
  }, text);
  assert.equal(await mismatch('12ab'), true);
  assert.equal(await mismatch('1234'), false);
  await page.fill('#valor', '');
  await accessible('prompt');
  await page.goto(base + '/tela/w_con_individual?selecao=1&valor=12ab');
  assert.match(await page.textContent('#valor_recusa'), /não cabe na máscara/);
  await accessible('prompt with a refusal');
  await page.fill('#valor', '5101');
  await page.click('button[type="submit"]');
  assert.match(await page.textContent('h1'), /00005101/);
  await accessible('registration forms list');
});

test('the record print downloads the PDF of the list', async () => {
  await page.goto(base + '/tela/w_con_inativos');
  await recordPrintHolds('w_con_inativos', /Consulta Inativos com Responsabilidade/);
});

test('the report print confirms who is printed, then downloads the form', async () => {
  await selectResponsibilities();
  await page.click('a:has-text("Imprimir Relatório")');
  assert.match(await page.textContent('.aviso'),
    /Confirma a Impressão do relatório com a matrícula selecionada \?/);
  await accessible('print confirmation');
  const { file } = await downloadOf(() => page.click('button:has-text("OK")'));
  assert.match(pdfText(file), /posição em/);
});

test('the exports send the list as CSV and as a workbook', async () => {
  await page.goto(base + '/tela/w_con_inativos');
  await exportsHold(/Unidade/);
});

test('the double click on the history list opens the process page', async () => {
  await page.goto(base + '/tela/w_con_historico_responsab?selecao=1&cod_respons=7' +
    '&cod_org=030200000000&tipo_perfil=T');
  await accessible('history list');
  const row = page.locator('tbody tr', { hasText: '00005102' });
  await row.locator('a.duplo').click();
  assert.equal(await page.textContent('h1'), 'Localização Atual do Processo');
  assert.match(await page.textContent('main'), /E-26\/007\/00456\/2016/);
  await accessible('process page');
});

test('the print of every form shows its progress and is cancelled', async () => {
  await page.goto(base + '/tela/w_con_tipo_responsab?selecao=1&cod_respons=7' +
    '&data_ini=2000-01-01&data_fim_nenhuma=1&tipo_perfil=T');
  await page.click('a:has-text("Imprimir Relatório")');
  assert.match(await page.textContent('.aviso'), /todas as matrículas descritas/);
  await accessible('all-rows print confirmation');
  let downloaded = false;
  const asked = [];
  page.once('download', () => { downloaded = true; });
  page.on('request', (request) => asked.push(new URL(request.url()).pathname));
  // The user presses Cancelar in the progress display shortly after confirming; the page waits
  // for the print's answer meanwhile, so the press is made from within the page.
  await page.evaluate(() => {
    const print = document.querySelector('form[data-progresso]');
    print.addEventListener('submit', () => setTimeout(() => {
      document.querySelector('#cancelar-impressao button').click();
    }, 300));
  });
  await page.click('button:has-text("OK")', { noWaitAfter: true });
  await page.waitForSelector('text=A impressão foi cancelada');
  assert.ok(asked.includes('/progresso'), asked.join(' '));
  assert.ok(asked.includes('/cancelar'), asked.join(' '));
  assert.equal(downloaded, false);
});

test('the grouped units: the unit searched and chosen lists its holders by unit', async () => {
  const grouped = '/tela/w_con_responsab_agrupada';
  await page.goto(base + grouped);
  await accessible('grouped units form');
  await page.click('button[name="consultar"]');
  assert.equal(await page.textContent('#cod_org_recusa'), 'Escolha a unidade.');
  assert.equal(await page.getAttribute('#cod_org', 'aria-describedby'), 'cod_org_recusa');
  await accessible('grouped units form with a refusal');
  await page.fill('#cod_org_busca', 'PRAF');
  await page.click('button[name="procurar"]');
  await page.selectOption('#cod_org', '020000000000');
  await page.click('button[name="consultar"]');
  assert.match(await page.textContent('h1'), /Consulta de Responsabilidades de Unidades Agrupadas/);
  assert.match(await page.textContent('th[scope="rowgroup"]'), /PRAF - PRÓ-REITORIA/);
  assert.ok(await page.locator('tbody tr td').count() > 0);
  await accessible('grouped units list');
  await recordPrintHolds('w_con_responsab_agrupada', /Consulta das Responsabilidades Agrupadas/,
    /020000000000 - PRAF/);
  await exportsHold(/Matrícula/, /020000000000 - PRAF/);
  await page.goto(base + grouped);
  assert.equal(await page.inputValue('#cod_org'), '020000000000');
  // A code the lookup does not offer is refused beside the field, as no unit chosen.
  const outside = await page.goto(base + grouped + '?selecao=1&cod_org=990000000000');
  assert.equal(outside.status(), 400);
  assert.equal(await page.textContent('#cod_org_recusa'), 'Escolha a unidade.');
  // A unit of the lookup that no one holds, nor any unit below it, chosen in the form.
  await page.goto(base + grouped);
  await page.fill('#cod_org_busca', 'AINT');
  await page.click('button[name="procurar"]');
  await page.selectOption('#cod_org', '110000000000');
  await page.click('button[name="consultar"]');
  assert.match(await page.textContent('.aviso'), /Nenhum registro foi encontrado\./);
  assert.equal(await page.locator('tbody tr td').count(), 0);
  await accessible('grouped units list without rows');
});

test('the responsibilities of a holder: the number typed lists them, padded', async () => {
  const ofHolder = '/tela/w_con_responsabilidade_responsavel';
  await page.goto(base + ofHolder);
  await accessible('holder prompt');
  // The browser holds to the mask: the form is not sent.
  await page.fill('#valor', '51a');
  await page.click('button[type="submit"]');
  assert.equal(await page.$eval('#valor', (input) => input.validity.patternMismatch), true);
  assert.equal(await page.locator('#valor_recusa').count(), 0);
  await page.goto(base + ofHolder + '?selecao=1&valor=51a');
  assert.match(await page.textContent('#valor_recusa'), /não cabe na máscara/);
  assert.equal(await page.getAttribute('#valor', 'aria-describedby'), 'valor_recusa');
  await accessible('holder prompt with a refusal');
  await page.fill('#valor', '5101');
  await page.click('button[type="submit"]');
  assert.match(await page.textContent('h1'), /Matricula: 00005101/);
  assert.ok(await page.locator('tbody tr td').count() > 0);
  assert.match(await page.textContent('tbody'), /RESPONSÁVEL POR ADIANTAMENTO/);
  await accessible('holder list');
  await recordPrintHolds('w_con_responsabilidade_responsavel',
    /Consulta de Responsabilidade por Responsável/, /RESPONSÁVEL:\s+00005101/);
  await exportsHold(/Dat\.Nomeação/, /RESPONSÁVEL POR ADIANTAMENTO/);
  // No appointment: an empty list, without a message of the screen's own.
  await page.goto(base + ofHolder + '?selecao=1&valor=99999999');
  assert.match(await page.textContent('.contagem'), /^0 registro\(s\)/);
  assert.equal(await page.locator('tbody tr td').count(), 0);
  assert.equal(await page.locator('.aviso').count(), 0);
  await accessible('holder list without rows');
});

test('the holders of each responsibility: the whole list, paged, printed and exported', async () => {
  await page.goto(base + '/tela/w_con_responsavel_responsabilidade');
  assert.match(await page.textContent('h1'), /Consulta de Responsáveis por Responsabilidade/);
  assert.match(await page.textContent('caption'), /Consulta de Responsável por Responsabilidade/);
  assert.ok(await page.locator('th[scope="rowgroup"]').count() > 0);
  assert.ok(await page.locator('nav.paginas a').count() > 1);
  await accessible('holders list');
  await page.click('nav.paginas a:text-is("2")');
  assert.equal(await page.getAttribute('nav.paginas a[aria-current="page"]', 'href'),
    '/tela/w_con_responsavel_responsabilidade?pagina=2&linha=1');
  await recordPrintHolds('w_con_responsavel_responsabilidade',
    /Consulta de Responsável por Responsabilidade/, /AGENTE DE CONTROLE INTERNO/);
  await exportsHold(/Nome do Responsável/, /AGENTE DE CONTROLE INTERNO/);
});
