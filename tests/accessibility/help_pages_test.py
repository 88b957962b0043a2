#!/usr/bin/python3
"""The help as a screen reader user gets it, through AT-SPI.

On a private D-Bus session whose accessibility launcher says a screen reader is on, starts
build/telvio with no "helpviewer" key and BROWSER naming help_viewer.py (a WebKit view, as
accessible as a desktop browser), chooses Help, Contents through AT-SPI, and reads the opened
page's heading and text through AT-SPI.

Usage: help_pages_test.py PATH/TO/telvio. Needs an X display (the test command starts Xvfb).
Ends with a "N passed, N failed" line.
"""

import os
import signal
import subprocess
import sys

sys.dont_write_bytecode = True  # no cache folder in the source tree
from accessibility_test import (Failures, Session, Telvio, fail_setup, find, processes_on_bus,
                                wait_for)

HERE = os.path.dirname(os.path.abspath(__file__))
VIEWER = os.path.join(HERE, "help_viewer.py")
VIEWER_NAME = os.path.basename(VIEWER)
# The English book's start page: its heading, and a sentence of its first paragraph.
HEADING = "Telvio Help"
SENTENCE = "sends it to an RDS encoder"


def check_viewer_runs():
    """The stand-in browser's libraries are there and load."""
    probe = subprocess.run(
        ["/usr/bin/python3", "-c",
         "import gi; gi.require_version('Gtk', '3.0'); gi.require_version('WebKit2', '4.0'); "
         "from gi.repository import WebKit2; print(WebKit2.get_major_version())"],
        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if probe.returncode != 0:
        fail_setup("the WebKit view does not load (install python3-gi and gir1.2-webkit2-4.0): "
                   + probe.stdout.strip())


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


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return ""


def find_text(node, wanted, depth=0):
    """The first node below node whose text holds wanted."""
    if wanted in text_of(node):
        return node
    if depth > 20:
        return None
    for child in node:
        if child is not None:
            found = find_text(child, wanted, depth + 1)
            if found is not None:
                return found
    return None


def dump(node, depth=0):
    """The accessible tree below node, to show what a failed search found instead."""
    print("  " * depth + "%s %r %r" % (node.getRoleName(), node.name, text_of(node)[:50]))
    for child in node:
        if child is not None and depth < 15:
            dump(child, depth + 1)


def check_help_in_browser(result, pyatspi, telvio):
    contents = wait_for(lambda: find(telvio.frame, "menu item", "Contents"), 5)
    if not result.check(contents is not None, "no Help, Contents menu item"):
        return
    contents.queryAction().doAction(0)

    viewer = wait_for(lambda: next(
        (a for a in pyatspi.Registry.getDesktop(0) if a is not None and a.name == VIEWER_NAME),
        None), 30)
    if result.check(viewer is not None, "no browser appeared on the accessibility bus"):
        heading = wait_for(lambda: find(viewer, "heading", HEADING), 20)
        if heading is None:
            dump(viewer)
        if result.check(heading is not None, "no heading %r in the browser" % HEADING):
            result.check(text_of(heading) == HEADING, "the heading reads %r" % text_of(heading))
        result.check(find(viewer, "document web", HEADING) is not None,
                     "the page's document is not named %r" % HEADING)
        result.check(wait_for(lambda: find_text(viewer, SENTENCE), 5) is not None,
                     "the page's text %r is not readable" % SENTENCE)
    # The built-in viewer, whose text no screen reader can read, did not open as well.
    result.check(find(telvio.app, "frame", "Help: " + HEADING) is None,
                 "the built-in viewer opened")


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    program = os.path.abspath(sys.argv[1])
    check_viewer_runs()

    session = Session()
    result = Failures()
    telvio = None
    try:
        try:
            import pyatspi
        except ImportError:
            fail_setup("Python module pyatspi is missing: install python3-pyatspi")
        if result.check(turn_screen_reader_on(), "the launcher keeps no screen reader on"):
            os.environ["BROWSER"] = VIEWER
            telvio = Telvio(program, pyatspi)
            check_help_in_browser(result, pyatspi, telvio)
    finally:
        if telvio is not None:
            telvio.stop()
        # The browser and WebKit's helper processes, started by the program on this session.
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
