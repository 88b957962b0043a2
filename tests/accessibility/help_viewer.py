#!/usr/bin/python3
"""A minimal web browser for the help test: shows the one URL it is given in a WebKit view,
which exposes the page's text to assistive technology through AT-SPI, as a desktop browser
does. The test names it in BROWSER.

Usage: help_viewer.py URL
"""

import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.0")
from gi.repository import Gtk, WebKit2  # noqa: E402


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    window = Gtk.Window(title="Help viewer")
    window.set_default_size(800, 600)
    view = WebKit2.WebView()
    window.add(view)
    window.connect("destroy", Gtk.main_quit)
    view.load_uri(sys.argv[1])
    window.show_all()
    Gtk.main()
    return 0


if __name__ == "__main__":
    sys.exit(main())
