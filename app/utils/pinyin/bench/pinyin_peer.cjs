// The pinyin keys of checkstand_search_bench's 50,000 names made by
// pinyin-pro, a widely used pinyin library of JavaScript: the peer the
// bench's BM_PinyinKeys budgets are set against (a measuring tool, run by
// hand; no build or test runs it). Prints the median of five rounds over all
// names, the initials and the full pinyin apart, in milliseconds.
//   npm install pinyin-pro@3   (in any folder, say /tmp/pinyin-peer)
//   build/bench/checkstand_search_bench --names /tmp/names.txt
//   NODE_PATH=/tmp/pinyin-peer/node_modules taskset -c 3 node app/utils/pinyin/bench/pinyin_peer.cjs /tmp/names.txt
// on the core the benchmark is pinned to, the same hour, so the two compare.
const fs = require('fs');
const { pinyin } = require('pinyin-pro');

const names = fs.readFileSync(process.argv[2], 'utf8').split('\n').filter(s => s.length > 0);

function round(options) {
  let sink = 0;
  const start = process.hrtime.bigint();
  for (const name of names) sink += pinyin(name, options).length;
  return [Number(process.hrtime.bigint() - start) / 1e6, sink];
}

const patterns = [
  ['initials', {pattern: 'first', toneType: 'none', separator: ''}],
  ['full pinyin', {toneType: 'none', separator: ''}],
];
for (const [label, options] of patterns) {
  let sink = round(options)[1];  // warm the JIT
  const rounds = [];
  for (let r = 0; r < 5; ++r) {
    const [ms, s] = round(options);
    rounds.push(ms);
    sink += s;
  }
  rounds.sort((a, b) => a - b);
  console.log(`pinyin-pro ${label}: ${rounds[2].toFixed(1)} ms for ${names.length} names ` +
              `(rounds ${rounds.map(x => x.toFixed(1)).join(', ')}; ${sink % 7})`);
}
