#!/usr/bin/python3
"""A real web browser for the help test: Debian's Chromium, without a window, showing the one
URL it is given. Chromium builds the same accessibility tree for a page whether or not it has a
window (the tree it hands to AT-SPI and to every other screen reader interface); this reads that
tree through Chromium's own DevTools protocol, on a pipe, once the page has loaded, and writes
it as JSON to the file that TELVIO_HELP_TREE names. The test names this program in BROWSER.

Usage: help_browser.py URL
Exit status: 0 when the tree was written, 1 otherwise (the reason goes to standard error and,
when possible, into the file as {"error": ...}).
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

CHROMIUM = "/usr/bin/chromium"
# How long the browser may take to start, load the page and answer; a loaded machine included.
BOUND_SECONDS = 60


class DevTools:
    """Chromium's DevTools protocol on --remote-debugging-pipe: JSON messages, each ended by a
    NUL byte, written to the browser's descriptor 3 and read from its descriptor 4."""

    def __init__(self, url, profile):
        to_browser_read, self.to_browser = os.pipe()
        self.from_browser, from_browser_write = os.pipe()
        os.set_inheritable(to_browser_read, True)
        os.set_inheritable(from_browser_write, True)

        def map_pipes():
            os.dup2(to_browser_read, 3)
            os.dup2(from_browser_write, 4)

        # The switches keep a browser on a closed network from reaching out for updates, sync
        # or safe-browsing lists; the user namespace sandbox is not available to root or in
        # every container, and this browser only reads the test's own local pages.
        self.process = subprocess.Popen(
            [CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--disable-quic", "--remote-debugging-pipe", "--user-data-dir=" + profile, url],
            preexec_fn=map_pipes, close_fds=False, stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.pending = b""
        self.next_id = 0

    def call(self, method, params=None, session=None, deadline=None):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        while True:
            answer = self.read(deadline)
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError("%s: %s" % (method, answer["error"]))
                return answer["result"]

    def read(self, deadline):
        import select
        while b"\0" not in self.pending:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("the browser did not answer in time")
            ready, _, _ = select.select([self.from_browser], [], [], left)
            if ready:
                chunk = os.read(self.from_browser, 65536)
                if not chunk:
                    raise RuntimeError("the browser closed its end of the pipe")
                self.pending += chunk
        message, self.pending = self.pending.split(b"\0", 1)
        return json.loads(message)

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        os.close(self.to_browser)
        os.close(self.from_browser)


def page_target(devtools, deadline):
    """The browser's one tab, once it exists."""
    while True:
        targets = devtools.call("Target.getTargets", deadline=deadline)["targetInfos"]
        for target in targets:
            if target["type"] == "page":
                return target["targetId"]
        time.sleep(0.05)


def wait_until_loaded(devtools, session, deadline):
    """The address of the tab's document once it is loaded. A new tab holds an empty document
    that is "complete" too, before the page replaces it."""
    expression = ("document.readyState === 'complete' && location.href !== 'about:blank' "
                  "? location.href : ''")
    while True:
        loaded = devtools.call("Runtime.evaluate", {"expression": expression,
                                                    "returnByValue": True},
                               session=session, deadline=deadline)["result"].get("value")
        if loaded:
            return loaded
        time.sleep(0.05)


def accessibility_tree(url):
    profile = tempfile.mkdtemp(prefix="telvio-help-browser-")
    devtools = DevTools(url, profile)
    try:
        deadline = time.monotonic() + BOUND_SECONDS
        target = page_target(devtools, deadline)
        session = devtools.call("Target.attachToTarget", {"targetId": target, "flatten": True},
                                deadline=deadline)["sessionId"]
        shown = wait_until_loaded(devtools, session, deadline)
        devtools.call("Accessibility.enable", session=session, deadline=deadline)
        nodes = devtools.call("Accessibility.getFullAXTree", session=session,
                              deadline=deadline)["nodes"]
        # Role and name of each node that assistive technology is given, in document order.
        return shown, [{"role": node.get("role", {}).get("value", ""),
                 "name": node.get("name", {}).get("value", "")}
                for node in nodes if not node.get("ignored")]
    finally:
        devtools.close()
        shutil.rmtree(profile, ignore_errors=True)


def write_atomically(path, content):
    with open(path + ".part", "w") as f:
        json.dump(content, f)
    os.rename(path + ".part", path)


def main():
    if len(sys.argv) != 2 or not os.environ.get("TELVIO_HELP_TREE"):
        print(__doc__, file=sys.stderr)
        return 2
    url = sys.argv[1]
    out = os.environ["TELVIO_HELP_TREE"]
    try:
        shown, tree = accessibility_tree(url)
    except Exception as error:  # any failure is the test's to report, with its reason
        print("help_browser: %s" % error, file=sys.stderr)
        write_atomically(out, {"url": url, "error": str(error)})
        return 1
    write_atomically(out, {"url": shown, "nodes": tree})
    return 0


if __name__ == "__main__":
    sys.exit(main())
