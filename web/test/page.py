"""Drives Debian's Chromium over the DevTools protocol: opens the game's page, gathers what it
prints to the console, taps, and takes screenshots. Used by web/test/run."""
import asyncio
import base64
import json
import os
import re
import shutil
import subprocess
import tempfile

import websockets

FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--remote-debugging-port=0", "--window-size=540,1080", "--hide-scrollbars"]


class Browser:
    """One Chromium with a fresh profile; pages are its targets."""

    async def start(self):
        self.profile = tempfile.mkdtemp(prefix="keelstone-chromium-")
        flags = FLAGS + ["--user-data-dir=" + self.profile]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium refuses root otherwise
        self.process = subprocess.Popen(["chromium"] + flags + ["about:blank"],
                                        stderr=subprocess.PIPE, text=True)
        for line in self.process.stderr:
            m = re.search(r"DevTools listening on (ws://\S+)", line)
            if m:
                break
        else:
            raise RuntimeError("chromium did not start")
        self.ws = await websockets.connect(m.group(1), max_size=None)
        self.next_id = 0
        self.pending = {}
        self.listeners = []
        self.reader = asyncio.create_task(self.read())

    async def read(self):
        async for text in self.ws:
            msg = json.loads(text)
            if "id" in msg and msg["id"] in self.pending:
                self.pending.pop(msg["id"]).set_result(msg)
            else:
                for listener in list(self.listeners):
                    listener(msg)

    async def send(self, method, params=None, session=None):
        self.next_id += 1
        msg = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            msg["sessionId"] = session
        future = asyncio.get_running_loop().create_future()
        self.pending[self.next_id] = future
        await self.ws.send(json.dumps(msg))
        reply = await future
        if "error" in reply:
            raise RuntimeError(method + ": " + reply["error"]["message"])
        return reply.get("result", {})

    async def open(self, url, before=None, screen=None):
        """A new page at url; `before` is a script run in it before the page's own; `screen` the
        viewport as (width, height, pixel ratio, mobile), by default a 540 x 1080 desktop page."""
        page = Page(self)
        await page.open(url, before, screen or (540, 1080, 1, False))
        return page

    async def stop(self):
        self.reader.cancel()
        await self.ws.close()
        self.process.terminate()
        self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    def __init__(self, browser):
        self.browser = browser
        self.lines = []
        self.changed = asyncio.Event()

    def on_message(self, msg):
        if msg.get("sessionId") != self.session:
            return
        if msg.get("method") == "Runtime.consoleAPICalled":
            args = msg["params"]["args"]
            self.lines.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
            self.changed.set()
        elif msg.get("method") == "Runtime.exceptionThrown":
            details = msg["params"]["exceptionDetails"]
            self.lines.append("page error: " + details.get("exception", {}).get("description", details["text"]))
            self.changed.set()

    async def open(self, url, before, screen):
        b = self.browser
        self.target = (await b.send("Target.createTarget", {"url": "about:blank"}))["targetId"]
        self.session = (await b.send("Target.attachToTarget", {"targetId": self.target, "flatten": True}))["sessionId"]
        b.listeners.append(self.on_message)
        await self.send("Runtime.enable")
        await self.send("Page.enable")
        width, height, ratio, mobile = screen
        await self.send("Emulation.setDeviceMetricsOverride",
                        {"width": width, "height": height, "deviceScaleFactor": ratio, "mobile": mobile})
        if mobile:
            await self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        if before:
            await self.send("Page.addScriptToEvaluateOnNewDocument", {"source": before})
        await self.send("Page.navigate", {"url": url})

    async def send(self, method, params=None):
        return await self.browser.send(method, params, self.session)

    async def wait_for(self, pattern, timeout):
        """The first console line matching pattern, waiting up to timeout seconds."""
        regex = re.compile(pattern)
        seen = 0
        deadline = asyncio.get_running_loop().time() + timeout
        while True:
            for line in self.lines[seen:]:
                if regex.search(line):
                    return line
            seen = len(self.lines)
            left = deadline - asyncio.get_running_loop().time()
            if left <= 0:
                raise TimeoutError("no console line matched %r in %s s; the last lines:\n%s" %
                                   (pattern, timeout, "\n".join(self.lines[-15:])))
            self.changed.clear()
            try:
                await asyncio.wait_for(self.changed.wait(), min(left, 1))
            except asyncio.TimeoutError:
                pass

    def transcript(self):
        return [json.loads(l[len("transcript "):]) for l in self.lines if l.startswith("transcript {")]

    async def evaluate(self, expression):
        r = await self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                 "awaitPromise": True})
        if "exceptionDetails" in r:
            raise RuntimeError(expression + ": " + r["exceptionDetails"]["text"])
        return r["result"].get("value")

    async def screenshot(self, path):
        shot = await self.send("Page.captureScreenshot", {"format": "png"})
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))

    async def tap(self, x, y):
        """A finger down and up at page pixel (x, y), through the browser's touch events."""
        point = [{"x": x, "y": y, "id": 1}]
        await self.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
        await asyncio.sleep(0.05)
        await self.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    async def tap_until(self, x, y, pattern, tries=20):
        """Taps (x, y) every half second until a console line matches pattern (a control that
        is not ready yet takes no tap); that line."""
        for _ in range(tries):
            await self.tap(x, y)
            try:
                return await self.wait_for(pattern, 0.5)
            except TimeoutError:
                pass
        raise TimeoutError("no console line matched %r after %d taps at (%s, %s)" % (pattern, tries, x, y))

    async def swipe(self, x0, y0, x1, y1, steps=8):
        """A finger put down at (x0, y0), moved in steps to (x1, y1) and lifted."""
        await self.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x0, "y": y0, "id": 1}]})
        for i in range(1, steps + 1):
            await asyncio.sleep(0.02)
            x, y = x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps
            await self.send("Input.dispatchTouchEvent", {"type": "touchMove", "touchPoints": [{"x": x, "y": y, "id": 1}]})
        await asyncio.sleep(0.05)
        await self.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    async def wheel(self, x, y, dy):
        """The mouse wheel turned over (x, y): positive dy scrolls down the page."""
        await self.send("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
        await self.send("Input.dispatchMouseEvent", {"type": "mouseWheel", "x": x, "y": y, "deltaX": 0, "deltaY": dy})

    async def column(self, x, y0, y1):
        """The canvas's pixels (as 0xRRGGBB) down the page column x from y0 to y1, in page pixels."""
        return await self.evaluate(
            "(() => { const c = Module.canvas, r = c.width / c.clientWidth, b = c.getBoundingClientRect();"
            " const d = c.getContext('2d').getImageData(Math.round((%d - b.left) * r), 0, 1, c.height).data;"
            " const out = []; for (let y = %d; y < %d; y++) { const i = 4 * Math.round((y - b.top) * r);"
            " out.push(d[i] << 16 | d[i + 1] << 8 | d[i + 2]); } return out; })()" % (x, y0, y1))

    async def close(self):
        self.browser.listeners.remove(self.on_message)
        await self.browser.send("Target.closeTarget", {"targetId": self.target})
