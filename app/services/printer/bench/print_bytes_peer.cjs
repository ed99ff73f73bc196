// The same 40-line GBK receipt made by esc-pos-encoder with iconv-lite for the
// text: the peer the receipt budgets of printer_bytes_bench are set against
// (a measuring tool, run by hand; no build or test runs it). Prints the
// median time of five rounds of 2,000 receipts, in microseconds a receipt.
//   npm install esc-pos-encoder@3 iconv-lite   (in any folder, say /tmp/escpos)
//   NODE_PATH=/tmp/escpos/node_modules taskset -c 3 node app/services/printer/bench/print_bytes_peer.cjs
// on the core the benchmark is pinned to, the same hour, so the two compare.
const EscPosEncoder = require('esc-pos-encoder');
const iconv = require('iconv-lite');

const lines = [];
for (let i = 0; i < 40; ++i)
  lines.push({value: `珍珠奶茶（大杯） x${i}      ￥12.50`, size: i % 4, center: i % 3});

const sizes = [[1, 1], [2, 1], [1, 2], [2, 2]];
const aligns = ['left', 'center', 'right'];

function receipt() {
  const e = new EscPosEncoder();
  e.initialize();
  for (const line of lines) {
    const [w, h] = sizes[line.size];
    e.align(aligns[line.center]).width(w).height(h).bold(false);
    e.raw(iconv.encode(line.value, 'gbk')).newline();
  }
  e.newline().newline().newline().cut();
  return e.encode();
}

let sink = 0;
for (let i = 0; i < 2000; ++i) sink += receipt().length;  // warm the JIT
const rounds = [];
for (let r = 0; r < 5; ++r) {
  const start = process.hrtime.bigint();
  for (let i = 0; i < 2000; ++i) sink += receipt().length;
  rounds.push(Number(process.hrtime.bigint() - start) / 1000 / 2000);
}
rounds.sort((a, b) => a - b);
console.log(`esc-pos-encoder + iconv-lite: ${rounds[2].toFixed(1)} µs a receipt (rounds ${rounds.map(x => x.toFixed(1)).join(', ')}; ${sink % 7})`);
