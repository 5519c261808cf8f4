// What the nginx site passes on to ferrovane-web, asked of a stand-in that listens on the
// server's address and answers with the headers it got: the address that connected last in
// X-Forwarded-For, after whatever the client claims (the server believes the rightmost address
// that is not a trusted proxy), the scheme it came by, and a body as large as the server takes
// and no larger.
//
// node proxy-headers.mjs SERVER_PORT PROXY_URL; exits 1 saying what is wrong.

import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { request } from 'node:https';

const [serverPort, proxy] = process.argv.slice(2);
const bodyLimit = 64 * 1024;  // HttpLimits::bodyBytes

const standIn = createServer((req, res) => {
  let size = 0;
  req.on('data', (chunk) => { size += chunk.length; });
  req.on('end', () => res.end(JSON.stringify({ headers: req.headers, size })));
});
await new Promise((resolve) => standIn.listen(Number(serverPort), '127.0.0.1', resolve));

function ask(method, headers, body = '') {
  return new Promise((resolve, reject) => {
    const sent = request(`${proxy}/tela/w_con_inativos`, {
      method, headers, rejectUnauthorized: false, agent: false,
    }, (res) => {
      let text = '';
      res.on('data', (chunk) => { text += chunk; });
      res.on('end', () => resolve({ status: res.statusCode, text }));
    });
    sent.on('error', reject);
    sent.end(body);
  });
}

try {
  const claimed = await ask('GET', { 'X-Forwarded-For': '203.0.113.9', 'X-Forwarded-Proto': 'http' });
  assert.equal(claimed.status, 200);
  const { headers } = JSON.parse(claimed.text);
  assert.deepEqual(headers['x-forwarded-for'].split(/, */), ['203.0.113.9', '127.0.0.1'],
    'the address that connected, after the one claimed');
  assert.equal(headers['x-forwarded-proto'], 'https');
  assert.equal(headers.host, '127.0.0.1');

  const form = { 'Content-Type': 'application/x-www-form-urlencoded' };
  const taken = await ask('POST', form, 'a'.repeat(bodyLimit));
  assert.equal(taken.status, 200, 'a body at the server\'s limit reaches the server');
  assert.equal(JSON.parse(taken.text).size, bodyLimit);
  const refused = await ask('POST', form, 'a'.repeat(bodyLimit + 1));
  assert.equal(refused.status, 413, 'a body beyond the server\'s limit stops at the proxy');
} catch (error) {
  console.error(`proxy-headers: ${error.message}`);
  process.exitCode = 1;
} finally {
  standIn.close();
}
