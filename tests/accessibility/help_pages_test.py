#!/usr/bin/python3
"""The help as a screen reader user gets it.

On a private D-Bus session whose accessibility launcher says a screen reader is on, starts
build/telvio with no "helpviewer" key and BROWSER naming help_browser.py (Debian's Chromium,
driven through its DevTools protocol), chooses Help, Contents through AT-SPI, and reads the
opened page's heading and text from the accessibility tree that the browser gives screen readers.

Usage: help_pages_test.py PATH/TO/telvio. Needs an X display (the test command starts Xvfb).
Ends with a "N passed, N failed" line; exits 77 (skipped) when Chromium is not installed.
"""

import json
import os
import signal
import sys
import time

sys.dont_write_bytecode = True  # no cache folder in the source tree
from accessibility_test import (Failures, Session, Telvio, fail_setup, find, processes_on_bus,
                                wait_for)

HERE = os.path.dirname(os.path.abspath(__file__))
BROWSER = os.path.join(HERE, "help_browser.py")
CHROMIUM = "/usr/bin/chromium"
SKIPPED = 77
# The English book's start page: its heading, and a sentence of its first paragraph.
HEADING = "Telvio Help"
SENTENCE = "sends it to an RDS encoder"
# How long the browser may take to start and read the page (help_browser.py bounds itself).
TREE_BOUND_SECONDS = 90


def turn_screen_reader_on():
    """As a screen reader does when it starts: the launcher's ScreenReaderEnabled property."""
    from gi.repository import Gio, GLib
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "ScreenReaderEnabled",
                                         GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, 5000, None)
    answer = bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties",
                           "Get", GLib.Variant("(ss)", ("org.a11y.Status",
                                                        "ScreenReaderEnabled")),
                           None, Gio.DBusCallFlags.NONE, 5000, None)
    return answer.unpack()[0]


def wait_for_tree(path, browser_started):
    """The tree the browser wrote; None when no browser started or it never wrote one."""
    deadline = time.monotonic() + TREE_BOUND_SECONDS
    while not os.path.exists(path):
        if time.monotonic() > deadline or not browser_started():
            return None
        time.sleep(0.1)
    with open(path) as f:
        return json.load(f)


def show(nodes):
    """What the browser's tree held, to show what a failed search found instead."""
    for node in nodes[:80]:
        print("  %s %r" % (node.get("role"), node.get("name", "")[:60]))


def check_help_in_browser(result, telvio, tree_path):
    contents = wait_for(lambda: find(telvio.frame, "menu item", "Contents"), 5)
    if not result.check(contents is not None, "no Help, Contents menu item"):
        return
    contents.queryAction().doAction(0)

    # The stand-in writes the file; Telvio starts it at once or never.
    tree = wait_for_tree(tree_path, lambda: telvio.process.poll() is None)
    if not result.check(tree is not None, "no browser opened the help"):
        return
    if not result.check("error" not in tree, "the browser failed: %s" % tree.get("error")):
        return
    result.check(tree["url"].startswith("file://") and tree["url"].endswith("/contents.html"),
                 "the browser was given %r, not the book's contents page" % tree["url"])
    nodes = tree["nodes"]
    found = [(n["role"], n["name"]) for n in nodes]
    heading_ok = result.check(("heading", HEADING) in found, "no heading %r in the browser" % HEADING)
    page_ok = result.check(("RootWebArea", HEADING) in found,
                           "the page's document is not named %r" % HEADING)
    text_ok = result.check(any(role == "StaticText" and SENTENCE in name for role, name in found),
                           "the page's text %r is not readable" % SENTENCE)
    if not (heading_ok and page_ok and text_ok):
        show(nodes)
    # The built-in viewer, whose text no screen reader can read, did not open as well.
    result.check(find(telvio.app, "frame", "Help: " + HEADING) is None,
                 "the built-in viewer opened")


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    program = os.path.abspath(sys.argv[1])
    if not os.access(CHROMIUM, os.X_OK):
        print("SKIPPED: %s is not installed (install chromium): no browser to open the help in"
              % CHROMIUM, flush=True)
        return SKIPPED

    session = Session()
    result = Failures()
    telvio = None
    try:
        try:
            import pyatspi
        except ImportError:
            fail_setup("Python module pyatspi is missing: install python3-pyatspi")
        if result.check(turn_screen_reader_on(), "the launcher keeps no screen reader on"):
            tree_path = os.path.join(session.root, "help-tree.json")
            os.environ.update(BROWSER=BROWSER, TELVIO_HELP_TREE=tree_path)
            telvio = Telvio(program, pyatspi)
            check_help_in_browser(result, telvio, tree_path)
    finally:
        if telvio is not None:
            telvio.stop()
        # The browser and its helper processes, started by the program on this session.
        for pid, name in processes_on_bus(session.address).items():
            if name != "dbus-daemon":
                try:
                    os.kill(pid, signal.SIGTERM)
                except OSError:
                    pass
        session.close()

    print("%d passed, %d failed" % (result.passed, result.failed))
    return 0 if result.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
