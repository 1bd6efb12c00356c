#!/usr/bin/python3
"""The browser build's figures, in Debian's headless Chromium (540 x 1080 page, pixel ratio 1):
  - what the page transfers (gzip);
  - a cold load, navigation to the first frame (a fresh browser profile each, nothing cached);
  - a cold load of the start page over a saved game, Continue tapped through touch events as
    soon as the page shows, to the first drawing of the home screen;
  - the busiest screen: the desktop's bench_messages (the messenger's own scene with 200 and
    5,000 bubbles, the choice panel open, three banners moving), compiled for the page;
  - three whole lives played by the built-in player: each reply's durable write (from the first byte
    the step writes to the end of the IndexedDB write-back after it), and every frame the page
    ran, with and without drawing (the browser's own frame callback, timed around);
  - an unchanged screen: frames the page ran and how many of them reached the canvas.
Usage: bench/web.py [BUILD_WEB_DIR] [--writes] (default build-web; scripts/web --bench builds it,
with the benchmark page bench.html, and runs this; --writes: the lives' durable writes alone)."""
import asyncio
import contextlib
import gzip
import os
import re
import statistics
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
sys.path.insert(0, os.path.join(ROOT, "web", "test"))
from page import Browser  # noqa: E402
from importlib.machinery import SourceFileLoader  # noqa: E402

web_test = SourceFileLoader("web_test", os.path.join(ROOT, "web", "test", "run")).load_module()
LIVES = (1, 2, 3)
FILES = ["index.html", "keelstone.js", "keelstone.wasm", "keelstone.data"]

# Run in the page before its own script: the times of the lines and of the canvas drawings the
# figures need, and a timer around each of the browser's frame callbacks once the game runs.
HOOKS = r"""
window.keelstoneBench = {lines: [], draws: [], puts: [], frames: []};
(function () {
  var bench = window.keelstoneBench;
  var log = console.log;
  console.log = function () {
    var text = String(arguments[0]);
    if (/^Scene loaded|"event":"choice"/.test(text)) bench.lines.push([performance.now(), text]);
    return log.apply(console, arguments);
  };
  var put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function () {
    var start = performance.now();
    bench.draws.push(start);
    put.apply(this, arguments);
    bench.puts.push(performance.now() - start);
  };
  bench.timeFrames = function () {
    var start = 0, drawn = 0;
    Module.preMainLoop = function () { start = performance.now(); drawn = bench.draws.length; };
    Module.postMainLoop = function () {
      bench.frames.push([performance.now() - start, bench.draws.length > drawn ? 1 : 0]);
    };
  };
})();
"""


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(p * len(values)))] if values else float("nan")


def spread(values):
    return "p50 %6.2f  p99 %6.2f  max %6.2f ms (%d)" % (
        percentile(values, 0.5), percentile(values, 0.99), max(values, default=float("nan")), len(values))


@contextlib.asynccontextmanager
async def fresh_browser():
    """A Chromium with a profile of its own, stopped afterwards."""
    browser = Browser()
    await browser.start()
    try:
        yield browser
    finally:
        await browser.stop()


async def first_frame(url):
    async with fresh_browser() as browser:
        page = await browser.open(url + "?scene=HomePage&verbose=1")
        await page.wait_for(r"First frame shown", 60)
        return await page.evaluate("Module.keelstoneFirstFrame")


async def home_after_continue(url):
    """Navigation to the home screen's first drawing, over a saved game, Continue tapped at once."""
    async with fresh_browser() as browser:
        page = await browser.open(url + "?new-game=1&autoplay=first&seed=5&time-scale=20&transcript=console")
        await page.wait_for(r'^transcript \{.*"event":"choice"', 300)
        await page.close()
        page = await browser.open(url + "?verbose=1", HOOKS)
        await page.wait_for(r"First frame shown", 60)
        shown = await page.evaluate("Module.keelstoneFirstFrame")
        await page.tap_until(*web_test.CONTINUE, r"Scene loaded: HomePage")
        await asyncio.sleep(0.5)
        bench = await page.evaluate("keelstoneBench")
    loaded = next(t for t, line in bench["lines"] if "Scene loaded: HomePage" in line)
    return shown, next(t for t in bench["draws"] if t >= loaded)


async def busiest_screen(url):
    async with fresh_browser() as browser:
        page = await browser.open(url + "bench.html")
        await page.wait_for(r"^keelstone exited", 600)
        return [line for line in page.lines if re.match(r"^\d+ bubbles|^heap", line)]


async def whole_life(url, profile):
    """Each reply's durable write and every frame of a life played by the built-in player."""
    async with fresh_browser() as browser:
        life = web_test.LIFE.replace("new-game=%d" % web_test.PROFILE, "new-game=%d" % profile)
        page = await browser.open(url + "?" + life, HOOKS)
        await page.wait_for(r"First frame shown|^transcript", 60)
        await page.evaluate("keelstoneBench.timeFrames()")
        await page.wait_for(r"^keelstone exited", 600)
        bench = await page.evaluate("keelstoneBench")
        spans = await page.evaluate("Module.keelstoneStorage.spans")
        chunks = await page.evaluate("Module.keelstoneStorage.chunksPut || 0")
    replies = []
    for t, line in bench["lines"]:
        if '"event":"choice"' not in line:
            continue
        span = next((s for s in spans if s[1] >= t), None)
        if span:
            replies.append(span[1] - min(span[0], t))
    return replies, [e - s for s, e in spans], bench["frames"], bench["puts"], [chunks]


async def unchanged_screen(url):
    """Frames run and canvas drawings over two seconds of a home screen where nothing moves."""
    async with fresh_browser() as browser:
        page = await browser.open(url + "?scene=HomePage&time-scale=0&verbose=1", HOOKS)
        await page.wait_for(r"First frame shown", 60)
        await asyncio.sleep(1)
        await page.evaluate("keelstoneBench.timeFrames()")
        await asyncio.sleep(2)
        bench = await page.evaluate("keelstoneBench")
    frames = bench["frames"]
    return len(frames), sum(drew for _, drew in frames), [d for d, _ in frames]


async def durable_writes(url):
    replies, spans, frames, puts, chunks = [], [], [], [], []
    for profile in LIVES:
        got = await whole_life(url, profile)
        for into, more in zip((replies, spans, frames, puts, chunks), got):
            into.extend(more)
    print("%d lives played by the built-in player (profiles %s):" % (len(LIVES), ", ".join(map(str, LIVES))))
    print("a reply's durable write (commit + IndexedDB write-back): %s   (goal p99 <= 30 ms)" % spread(replies))
    print("every write-back of the life:                         %s" % spread(spans))
    print("16 KiB chunks written: %.1f a write-back" % (sum(chunks) / max(1, len(spans))))
    return frames, puts


async def main(out, writes_only):
    url = web_test.serve(out)
    if writes_only:
        await durable_writes(url)
        return
    total = 0
    for name in FILES:
        with open(os.path.join(out, name), "rb") as f:
            size = len(gzip.compress(f.read(), 9))
        total += size
        print("transfer %-16s %8.2f MB gzip" % (name, size / 1e6))
    print("transfer total            %8.2f MB gzip   (goal <= 12 MB)" % (total / 1e6))
    times = [await first_frame(url) for _ in range(5)]
    print("cold load to first frame: median %.0f ms, slowest %.0f ms of 5   (goal <= 3000 ms)" %
          (statistics.median(times), max(times)))
    homes = [await home_after_continue(url) for _ in range(3)]
    print("cold load, Continue, home screen drawn: median %.0f ms, slowest %.0f ms of 3 "
          "(start page shown at a median of %.0f ms)   (goal <= 4000 ms)" %
          (statistics.median(h for _, h in homes), max(h for _, h in homes),
           statistics.median(s for s, _ in homes)))
    if os.path.exists(os.path.join(out, "bench.html")):
        print("busiest screen, the desktop's bench_messages in the page (frame = step + layout + "
              "drawing on a 540 x 1080 surface; goal here p99 <= 8 ms):")
        for line in await busiest_screen(url):
            print("  " + line)
    else:
        print("busiest screen: no bench.html (scripts/web --bench builds it)")
    frames, puts = await durable_writes(url)
    print("a whole life's frames that drew (step, drawing, canvas): %s" % spread([d for d, drew in frames if drew]))
    print("a whole life's frames that drew nothing:                 %s" % spread([d for d, drew in frames if not drew]))
    print("a drawn frame put on the canvas (putImageData alone):    %s" % spread(puts))
    ran, drawn, still = await unchanged_screen(url)
    print("unchanged home screen: %d frames in 2 s, %d reached the canvas; a frame %s   (goal: none drawn)" %
          (ran, drawn, spread(still)))


if __name__ == "__main__":
    args = [a for a in sys.argv[1:] if a != "--writes"]
    asyncio.run(main(os.path.abspath(args[0] if args else os.path.join(ROOT, "build-web")), "--writes" in sys.argv))
