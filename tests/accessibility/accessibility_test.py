#!/usr/bin/python3
"""The real program as assistive technology sees it, through AT-SPI.

Starts a private D-Bus session (whose accessibility bus and registry D-Bus starts on demand),
then build/telvio with a temporary HOME and a pseudo-terminal as its port, and checks, as a
screen reader would find them: each control's role, name and description; what the keyboard
focus announces on every Tab stop; the status bar's text, and its announcements, through
Connect, a song update and Disconnect; and, started again in Spanish, the names in Spanish.

Usage: accessibility_test.py PATH/TO/telvio PATH/TO/language_id (which prints the number that
the "lang" setting stores for Spanish). Needs an X display (the test command starts Xvfb).
Ends with a "N passed, N failed" line.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import tty

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
REGISTRY = "/usr/libexec/at-spi2-registryd"
# How long the accessibility bus may take to start, a loaded machine included.
READINESS_BOUND_SECONDS = 30

# Control -> role, name, description, found in the window's tree by role and name.
ENGLISH_CONTROLS = [
    ("text", "PS", "The station name that receivers show (PS)."),
    ("push button", "Send PS", "Sends the PS and the RadioText to the encoder now."),
    ("combo box", "1", "How many seconds each page of the PS stays on the display."),
    ("radio button", "Split PS", "A long PS is shown word by word."),
    ("radio button", "Scroll PS", "A long PS scrolls one character at a time."),
    ("text", "RT", "The longer text that receivers show (RadioText)."),
    ("push button", "Send RadioText", "Sends the PS and the RadioText to the encoder now."),
    ("text", "Static text", "Sent instead of a song title when the now-playing file has none."),
    ("check box", "Send the current song",
     "While connected, every new song title is sent by itself."),
    ("radio button", "Send to PS", "Song titles go to the PS."),
    ("radio button", "Send to RT", "Song titles go to the RadioText."),
    ("combo box", "COM Port", "The encoder's port: a serial port such as COM1 or ttyUSB0, or tcp://HOST:PORT or "
     "udp://HOST:PORT; several separated by ;."),
    ("combo box", "Pira", "The protocol the encoder speaks."),
    ("push button", "Connect", "Connects to the encoder, or disconnects while connected."),
    ("push button", "Test connection", "Checks that the port can be opened."),
    ("status bar", "", "The connection state and the time of the last update."),
]

# Every stop of the Tab key from the PS box on, while disconnected and not following the song:
# the Send buttons and the static text are disabled then, a radio group is one stop, and a
# choice is reached through its button.
ENGLISH_TAB_STOPS = [
    ("text", "PS"),
    ("toggle button", "Delay"),
    ("radio button", "Split PS"),
    ("text", "RT"),
    ("check box", "Send the current song"),
    ("radio button", "Send to RT"),
    ("text", "COM Port"),
    ("toggle button", "COM Port"),
    ("toggle button", "Protocol"),
    ("push button", "Connect"),
    ("push button", "Test connection"),
]

SPANISH_CONTROLS = [
    ("text", "PS", "El nombre de la emisora que muestran los receptores (PS)."),
    ("push button", "Enviar PS", "Envía ahora el PS y el RadioText al codificador."),
    ("push button", "Enviar RadioText", "Envía ahora el PS y el RadioText al codificador."),
    ("combo box", "Puerto COM", "El puerto del codificador: un puerto serie como COM1 o ttyUSB0, o tcp://EQUIPO:PUERTO o "
     "udp://EQUIPO:PUERTO; varios separados por ;."),
    ("push button", "Conectar", "Conecta con el codificador, o desconecta si está conectado."),
    ("status bar", "", "El estado de la conexión y la hora de la última actualización."),
]


class Failures:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, condition, what):
        if condition:
            self.passed += 1
        else:
            self.failed += 1
            print("FAILED: " + what, flush=True)
        return condition


def fail_setup(message):
    print("SETUP FAILED: " + message, flush=True)
    print("0 passed, 1 failed")
    sys.exit(1)


def owner_program(connection, name):
    """The program name of the process that owns name on a bus connection."""
    from gi.repository import Gio, GLib
    pid = connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                               "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                               GLib.Variant("(s)", (name,)), GLib.VariantType("(u)"),
                               Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            return os.path.basename(f.read().split(b"\0")[0].decode())
    except OSError:
        return ""


def processes_on_bus(address):
    """Program names of the processes whose session bus is this one, by process id."""
    found = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/environ" % pid, "rb") as f:
                environ = f.read().split(b"\0")
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                program = os.path.basename(f.read().split(b"\0")[0].decode())
        except OSError:
            continue
        if ("DBUS_SESSION_BUS_ADDRESS=" + address).encode() in environ:
            found[int(pid)] = program
    return found


class Session:
    """A private D-Bus session and the temporary folders of one run."""

    def __init__(self):
        if not os.environ.get("DISPLAY"):
            fail_setup("no X display: run under Xvfb (xvfb-run), as scripts/test.sh does")
        for program in (LAUNCHER, REGISTRY):
            if not os.access(program, os.X_OK):
                fail_setup(program + " is missing: install at-spi2-core")
        if not shutil.which("dbus-daemon"):
            fail_setup("dbus-daemon is missing: install dbus-daemon")
        self.root = tempfile.mkdtemp(prefix="telvio-a11y-")
        self.home = os.path.join(self.root, "home")
        self.config = os.path.join(self.home, ".config")
        self.runtime = os.path.join(self.root, "run")
        self.aircue = os.path.join(self.root, "aircue")
        for folder in (os.path.join(self.config, "Melvank"), self.runtime, self.aircue):
            os.makedirs(folder, mode=0o700)
        with open(os.path.join(self.config, "Melvank", "Aircue.conf"), "w") as f:
            f.write("WorkingDir=%s\n" % self.aircue)

        os.environ.update(HOME=self.home, XDG_CONFIG_HOME=self.config,
                          XDG_RUNTIME_DIR=self.runtime, GSETTINGS_BACKEND="memory")
        # GTK exposes nothing when these turn its bridge off.
        for name in ("NO_AT_BRIDGE", "GTK_A11Y"):
            os.environ.pop(name, None)
        self.bus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.address = self.bus.stdout.readline().strip()
        if not self.address:
            fail_setup("dbus-daemon did not start a session bus")
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.address
        self.accessibility_services = self.start_accessibility_bus()

    def start_accessibility_bus(self):
        """Starts the accessibility bus and its registry, as the first accessible program would,
        and waits until each answers: the launcher answers GetAddress once its bus is up, and
        StartServiceByName returns once the registry owns its name. Returns the program that
        owns each service's name."""
        from gi.repository import Gio, GLib
        flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
                 Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
        timeout_ms = READINESS_BOUND_SECONDS * 1000
        owners = {}
        try:
            session = Gio.DBusConnection.new_for_address_sync(self.address, flags, None, None)
            address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                        "GetAddress", None, GLib.VariantType("(s)"),
                                        Gio.DBusCallFlags.NONE, timeout_ms, None).unpack()[0]
            owners[LAUNCHER] = owner_program(session, "org.a11y.Bus")
            accessibility = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)
            accessibility.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                    "org.freedesktop.DBus", "StartServiceByName",
                                    GLib.Variant("(su)", ("org.a11y.atspi.Registry", 0)),
                                    GLib.VariantType("(u)"), Gio.DBusCallFlags.NONE, timeout_ms,
                                    None)
            owners[REGISTRY] = owner_program(accessibility, "org.a11y.atspi.Registry")
            accessibility.close_sync(None)
            session.close_sync(None)
        except GLib.Error as error:
            fail_setup("the accessibility bus did not start: %s" % error.message)
        return owners

    def close(self):
        helpers = processes_on_bus(self.address)
        self.bus.terminate()
        self.bus.wait()
        for pid, program in helpers.items():
            if program in (os.path.basename(LAUNCHER), os.path.basename(REGISTRY), "dbus-daemon"):
                try:
                    os.kill(pid, signal.SIGTERM)
                except OSError:
                    pass
        shutil.rmtree(self.root, ignore_errors=True)


class Telvio:
    """The program, started on the session, and its accessible application."""

    def __init__(self, program, pyatspi):
        self.pyatspi = pyatspi
        self.process = subprocess.Popen([program])
        self.app = wait_for(lambda: next(
            (a for a in pyatspi.Registry.getDesktop(0) if a is not None and a.name == "telvio"),
            None), 15)
        if self.app is None:
            self.stop()
            fail_setup("telvio did not appear on the accessibility bus")
        self.frame = wait_for(lambda: find(self.app, "frame", "Telvio"), 5)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)


def pump(seconds=0.0):
    """Lets AT-SPI deliver its events for a while."""
    from gi.repository import GLib
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if time.monotonic() >= deadline:
            return
        time.sleep(0.02)


def wait_for(probe, seconds):
    deadline = time.monotonic() + seconds
    while True:
        try:
            result = probe()
        except Exception:  # the tree changes under us while the window builds
            result = None
        if result or time.monotonic() > deadline:
            return result
        pump(0.1)


def find(node, role, name):
    if node is None:
        return None
    if node.getRoleName() == role and node.name == name:
        return node
    for child in node:
        found = find(child, role, name)
        if found is not None:
            return found
    return None


def find_role(node, role):
    if node.getRoleName() == role:
        return node
    for child in node:
        found = find_role(child, role)
        if found is not None:
            return found
    return None


def press(node):
    """Runs the control's first action, as a screen reader or voice control would."""
    node.queryAction().doAction(0)


def check_controls(result, frame, table, language):
    for role, name, description in table:
        if role == "status bar":
            node = find_role(frame, role)
        else:
            node = find(frame, role, name)
        label = "%s %s %r" % (language, role, name)
        if result.check(node is not None, label + ": not found"):
            result.check(node.name == name, "%s: name %r" % (label, node.name))
            result.check(node.description == description,
                         "%s: description %r" % (label, node.description))


def check_tab_stops(result, pyatspi, telvio):
    focused = []

    def on_focus(event):
        if event.detail1:
            stop = (event.source.getRoleName(), event.source.name, event.source.description)
            if not focused or focused[-1] != stop:
                focused.append(stop)

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    # Keys go to the window under the pointer (no window manager gives focus).
    x, y, width, height = telvio.frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(x + width // 2, y + height // 2, pyatspi.MOUSE_ABS)
    ps = find(telvio.frame, "text", "PS")
    rt = find(telvio.frame, "text", "RT")

    # The program hears of a new listener only after a while: move the focus until it reports.
    def focus_reported():
        rt.queryComponent().grabFocus()
        pump(0.2)
        ps.queryComponent().grabFocus()
        pump(0.2)
        return focused and focused[-1][:2] == ("text", "PS")

    if not result.check(wait_for(focus_reported, 10), "telvio reports no focus changes"):
        return
    del focused[:-1]
    tab = 23  # the Tab key's X keycode
    for _ in ENGLISH_TAB_STOPS[1:]:
        count = len(focused)
        pyatspi.Registry.generateKeyboardEvent(tab, None, pyatspi.KEY_PRESSRELEASE)
        wait_for(lambda: len(focused) > count, 3)
    pump(0.3)
    pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")

    stops = [(role, name) for role, name, _ in focused]
    result.check(stops == ENGLISH_TAB_STOPS, "Tab stops %r" % stops)
    for role, name, description in focused:
        result.check(name != "" and description != "",
                     "Tab stop %s %r announces name %r, description %r"
                     % (role, name, name, description))


class Announcements:
    """The status bar's names as AT-SPI announced them. A program learns of a new listener only
    after a while and sends nothing before, so this listens from the start of a run."""

    def __init__(self, pyatspi):
        self.pyatspi = pyatspi
        self.heard = []
        pyatspi.Registry.registerEventListener(self.on_name, self.EVENT)

    EVENT = "object:property-change:accessible-name"

    def on_name(self, event):
        if event.source.getRoleName() == "status bar":
            self.heard.append(event.any_data)  # the name as it was set, not as it is now

    def close(self):
        self.pyatspi.Registry.deregisterEventListener(self.on_name, self.EVENT)


def check_status_bar(result, announcements, telvio):
    announced = announcements.heard
    del announced[:]
    status = find_role(telvio.frame, "status bar")
    connect = find(telvio.frame, "push button", "Connect")
    result.check(status.name == "", "status bar before Connect: %r" % status.name)

    # Following the song: the first tick after Connect sends the title and says when.
    press(find(telvio.frame, "check box", "Send the current song"))
    press(connect)
    result.check(wait_for(lambda: status.name == "Connected", 5) or status.name == "Connected",
                 "status bar after Connect: %r" % status.name)
    update = re.compile(r"^Last Update at \d\d?:\d\d:\d\d")
    result.check(wait_for(lambda: update.match(status.name), 10),
                 "status bar after the song update: %r" % status.name)
    disconnect = wait_for(lambda: find(telvio.frame, "push button", "Disconnect"), 5)
    if result.check(disconnect is not None, "the Connect button turns to Disconnect"):
        press(disconnect)
    result.check(wait_for(lambda: status.name == "Disconnected", 5),
                 "status bar after Disconnect: %r" % status.name)
    pump(0.3)

    heard = [("Last Update at ..." if update.match(name) else name) for name in announced]
    result.check(heard == ["Connected", "Last Update at ...", "Disconnected"],
                 "status bar announcements %r" % announced)


def check_action_returns_before_its_box(result, pyatspi, telvio):
    """A button pressed through its accessibility action answers at once: the box it opens
    comes after, and the assistive technology is not held while the box is open."""
    test = find(telvio.frame, "push button", "Test connection")
    if not result.check(test is not None, "no Test connection button"):
        return
    answered = test.queryAction().doAction(0)
    # The call has returned; the box it asked for is open now, or opens in a moment.
    box = wait_for(lambda: next((window for window in telvio.app
                                 if window is not None and window.getRoleName() in
                                 ("alert", "dialog")), None), 10)
    result.check(answered, "the Test connection action was not taken")
    if not result.check(box is not None, "Test connection opened no box"):
        return
    ok = find(box, "push button", "OK")
    if result.check(ok is not None, "the box has no OK button"):
        ok.queryAction().doAction(0)
        result.check(wait_for(lambda: not any(window is not None and window.getRoleName() in
                                              ("alert", "dialog") for window in telvio.app),
                              10),
                     "the box did not close")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program = os.path.abspath(sys.argv[1])
    spanish = subprocess.run([sys.argv[2]], stdout=subprocess.PIPE, text=True,
                             check=True).stdout.strip()

    session = Session()
    result = Failures()
    telvio = None
    master = None
    try:
        try:
            import pyatspi
        except ImportError:
            fail_setup("Python module pyatspi is missing: install python3-pyatspi")

        master, slave = os.openpty()
        tty.setraw(master)
        settings = os.path.join(session.config, "Telvio.conf")
        with open(settings, "w") as f:
            f.write("comPort=%s\nprotocol=1\nsendCurrent=0\n" % os.ttyname(slave))
        os.close(slave)
        with open(os.path.join(session.aircue, "CurrentSong.txt"), "w") as f:
            f.write("The Testers - Accessible\n")

        announcements = Announcements(pyatspi)
        telvio = Telvio(program, pyatspi)
        for needed, owner in session.accessibility_services.items():
            result.check(owner == os.path.basename(needed),
                         "%s does not serve the test's session (the owner is %r)"
                         % (needed, owner))

        check_controls(result, telvio.frame, ENGLISH_CONTROLS, "English")
        check_tab_stops(result, pyatspi, telvio)
        check_status_bar(result, announcements, telvio)
        check_action_returns_before_its_box(result, pyatspi, telvio)
        announcements.close()
        telvio.stop()

        with open(settings, "a") as f:
            f.write("lang=%s\n" % spanish)
        telvio = Telvio(program, pyatspi)
        check_controls(result, telvio.frame, SPANISH_CONTROLS, "Spanish")
    finally:
        if telvio is not None:
            telvio.stop()
        if master is not None:
            os.close(master)
        session.close()

    print("%d passed, %d failed" % (result.passed, result.failed))
    return 0 if result.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
