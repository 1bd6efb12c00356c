#!/usr/bin/python3
"""The browser build's figures: what the page transfers (gzip) and a cold load in headless
Chromium, navigation to the first frame. Usage: bench/web.py [BUILD_WEB_DIR] (default build-web,
made by scripts/web). Each load uses a fresh browser profile, so nothing is cached."""
import asyncio
import gzip
import os
import statistics
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
sys.path.insert(0, os.path.join(ROOT, "web", "test"))
from page import Browser  # noqa: E402
from importlib.machinery import SourceFileLoader  # noqa: E402

serve = SourceFileLoader("web_test", os.path.join(ROOT, "web", "test", "run")).load_module().serve
FILES = ["index.html", "keelstone.js", "keelstone.wasm", "keelstone.data"]


async def first_frame(url):
    browser = Browser()
    await browser.start()
    try:
        page = await browser.open(url + "?scene=HomePage&verbose=1")
        await page.wait_for(r"First frame shown", 60)
        return await page.evaluate("Module.keelstoneFirstFrame")
    finally:
        await browser.stop()


async def main(out):
    total = 0
    for name in FILES:
        with open(os.path.join(out, name), "rb") as f:
            size = len(gzip.compress(f.read(), 9))
        total += size
        print("transfer %-16s %8.2f MB gzip" % (name, size / 1e6))
    print("transfer total            %8.2f MB gzip   (goal <= 12 MB)" % (total / 1e6))
    url = serve(out)
    times = [await first_frame(url) for _ in range(5)]
    print("cold load to first frame: median %.0f ms, slowest %.0f ms of 5   (goal <= 3000 ms)" %
          (statistics.median(times), max(times)))


if __name__ == "__main__":
    asyncio.run(main(os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build-web"))))
