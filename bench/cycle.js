// The reference for bench_cycle: one choice cycle of inkjs on a story shaped like ours (a
// two-line question, two replies of one line that rejoin, a counter moved by each reply). A
// cycle is the reply chosen, the story continued to the next question and its choices read.
// Prints one line: "inkjs <version>: <µs> us CPU per cycle (median of <rounds> rounds of <n>)".
// Run from bench_cycle; by hand: node bench/cycle.js [rounds] [cycles]
const path = require("path");
const root = path.join(__dirname, "inkjs", "node_modules", "inkjs");
const ink = require(path.join(root, "dist", "ink-full.js"));
const version = require(path.join(root, "package.json")).version;

const source = `
VAR picked = 0
-> question
=== question ===
Ann: A first line of an ordinary message {picked}
and a second line
+ [Sure, see you there]
  Sure, see you there
  ~ picked = picked + 1
+ [Not today]
  Not today
  ~ picked = picked + 1
- -> question
`;

const rounds = Number(process.argv[2] || 15);
const cycles = Number(process.argv[3] || 2000);
const story = new ink.Story(new ink.Compiler(source).Compile().ToJson());
story.ContinueMaximally();

function cycle(i) {
    story.ChooseChoiceIndex(i & 1);
    let text = story.ContinueMaximally();
    return text.length + story.currentChoices.length;
}

for (let i = 0; i < cycles; ++i) cycle(i);  // warm-up: the JIT settles
const perCycle = [];
for (let r = 0; r < rounds; ++r) {
    const start = process.cpuUsage();
    let sink = 0;
    for (let i = 0; i < cycles; ++i) sink += cycle(i);
    const used = process.cpuUsage(start);
    if (sink === 0) throw new Error("the story printed nothing");
    perCycle.push((used.user + used.system) / cycles);
}
perCycle.sort((a, b) => a - b);
const median = perCycle[Math.floor(perCycle.length / 2)];
console.log(`inkjs ${version}: ${median.toFixed(2)} us CPU per cycle (median of ${rounds} rounds of ${cycles})`);
