#!/usr/bin/python3
# The program's own CPU for Tab presses on its main window, as a user runs it:
# the demo (its simulated keyboard) under an X server, a session bus and a
# window manager of this script's own, with scratch settings folders, so
# nothing of your desktop is read. Once the main window is active, N Tabs go
# to it through XTest at a steady pace; the program's user and system time
# (/proc/PID/stat) over them, less that over an idle interval as long just
# after (the simulated keyboard's timers, the ring already shown), is what
# the Tabs cost.
# Usage: bench/app/tab_cpu.py [--tabs N] [--interval MS] [--rounds R] [--bus]
#                             BUILD_DIR [BUILD_DIR ...]
#   --tabs      Tabs a run (default 100)
#   --interval  milliseconds from one Tab to the next (default 50)
#   --rounds    runs per build folder, alternating between the folders (default 1)
#   --bus       also run with an accessibility bus, a screen reader's listener on
#               it (focus, state and property events, the object's name, role
#               and states read back on each, as a screen reader does)
#   --record F  where the CPU goes: perf (linux-perf) records the program over
#               the Tabs into F.<round>.<mode>.<n> (n: the build's place in the
#               list); perf's own cost is then in the figures
#   --instructions  counts the program's instructions instead of its CPU time
#               (callgrind, valgrind's tool, counting over the Tabs and over
#               the idle interval only): a figure that one run gives again, where
#               CPU time varies by a tenth and more from run to run. Everything
#               runs about fifty times slower, so Tabs come 500 ms apart or more
# Says a line a run and, per build folder and mode, the median and range:
#   run <build> <mode> <round>\ttabs <ms>\tidle <ms>\tnet <ms>
#   summary <build> <mode>\tmedian <ms>\tmin <ms>\tmax <ms>\truns <n>
# (with --instructions, millions of instructions where these say ms).
# The CPU clock counts in ticks (10 ms here): give enough Tabs for that to be
# small against the net figure. Needs Xvfb, openbox and dbus-daemon; --bus
# also at-spi2-core and python3-pyatspi (scripts/setup.sh tests);
# --instructions also valgrind.
import argparse
import ctypes
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

TIMEOUT = 30.0  # seconds the window or a bus may take to come
SETTLE = 3.0  # seconds after the window shows, for its start-up work to end
TAB = 0xff09  # its keysym
LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
TICK = os.sysconf("SC_CLK_TCK")

# A screen reader's part: listens on the accessibility bus and, as a screen
# reader does on an event, reads the object's name, role and states.
LISTENER = """
import pyatspi
from gi.repository import GLib
def on_event(event):
    try:
        source = event.source
        source.name, source.getRoleName(), source.getState().getStates(), source.description
    except Exception:
        pass
pyatspi.Registry.registerEventListener(
    on_event, "object:state-changed", "object:property-change", "object:children-changed",
    "object:value-changed", "object:text-changed", "object:selection-changed", "window")
def ready():
    print("ready", flush=True)
    return False
GLib.timeout_add(500, ready)
pyatspi.Registry.start()
"""


class X:
    """The little of Xlib and XTest this needs, through ctypes."""

    def __init__(self, display):
        self.xlib = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.xlib.XInternAtom.restype = ctypes.c_ulong
        self.xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.xlib.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
            ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        self.xlib.XFree.argtypes = [ctypes.c_void_p]
        self.xlib.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.xlib.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.xlib.XFlush.argtypes = [ctypes.c_void_p]
        self.xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.dpy = self.xlib.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError("cannot open display " + display)
        self.root = self.xlib.XDefaultRootWindow(self.dpy)

    def cardinal(self, window, name):
        """The first 32-bit value of a window's property, or None."""
        atom = self.xlib.XInternAtom(self.dpy, name.encode(), 0)
        kind, fmt = ctypes.c_ulong(), ctypes.c_int()
        count, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        if self.xlib.XGetWindowProperty(self.dpy, window, atom, 0, 1, 0, 0, ctypes.byref(kind), ctypes.byref(fmt),
                                        ctypes.byref(count), ctypes.byref(after), ctypes.byref(data)) != 0:
            return None
        try:
            if fmt.value != 32 or count.value < 1:
                return None
            return ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[0]  # 32-bit data comes as longs
        finally:
            if data:
                self.xlib.XFree(data)

    def active_pid(self):
        """The process of the window the window manager made active."""
        window = self.cardinal(self.root, "_NET_ACTIVE_WINDOW")
        return self.cardinal(window, "_NET_WM_PID") if window else None

    def key(self, keysym):
        code = self.xlib.XKeysymToKeycode(self.dpy, keysym)
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 0, 0)
        self.xlib.XFlush(self.dpy)

    def close(self):
        self.xlib.XCloseDisplay(self.dpy)


def cpu_ms(pid):
    """The process's user and system time, all its threads, in ms."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000.0 / TICK  # utime, stime: fields 14 and 15


def own_children():
    """The processes whose parent this script is."""
    pids = []
    for entry in os.listdir("/proc"):
        try:
            with open("/proc/%s/stat" % entry) as f:
                if int(f.read().rsplit(")", 1)[1].split()[1]) == os.getpid():
                    pids.append(int(entry))
        except (OSError, ValueError, IndexError):
            pass
    return pids


def wait_for(what, condition, timeout=TIMEOUT):
    end = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > end:
            raise RuntimeError("no " + what + " within %d s" % timeout)
        time.sleep(0.05)


class Instructions:
    """The program under callgrind, counting only between start() and the
    last count(): each count() gives the instructions (millions) since the
    one before."""

    SLOWER = 50  # about how much slower the program runs under it

    def __init__(self, scratch):
        self.out = os.path.join(scratch, "callgrind.out")
        self.dumps = 0
        self.pid = None

    def command(self, program):
        return ["valgrind", "--tool=callgrind", "--instr-atstart=no", "--callgrind-out-file=" + self.out, program]

    def control(self, *args):
        subprocess.run(["callgrind_control", *args, str(self.pid)], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True)

    def start(self, pid):
        self.pid = pid
        self.control("--instr=on")

    def count(self):
        self.control("--dump")
        self.dumps += 1
        dump = "%s.%d" % (self.out, self.dumps)
        totals = []

        def written():
            try:
                with open(dump) as f:
                    totals[:] = [int(line.split()[1]) for line in f if line.startswith("totals:")]
            except OSError:
                return False
            return bool(totals)
        wait_for("count from callgrind", written)
        return totals[0] / 1e6


def first_line(process, what):
    line = process.stdout.readline()
    if not line:
        raise RuntimeError("no " + what)
    return line.decode().strip()


class Desktop:
    """An X server, a session bus and openbox of its own; with bus, an
    accessibility bus and a screen reader's listener on it."""

    def __init__(self, scratch, bus):
        self.children = []
        self.x = None
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith(("QT_", "LC_")) and k not in (
                        "DISPLAY", "WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS", "XAUTHORITY")}
        self.env.update({"HOME": scratch, "XDG_RUNTIME_DIR": scratch, "XDG_CONFIG_HOME": scratch + "/config",
                         "XDG_DATA_HOME": scratch + "/data", "XDG_CACHE_HOME": scratch + "/cache",
                         "LANG": "C.UTF-8"})
        read_fd, write_fd = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                    "-noreset"], pass_fds=[write_fd], stdout=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd, "rb") as f:
            number = f.readline().decode().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number
        self.x = X(self.env["DISPLAY"])
        session = self.start(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
                             stdout=subprocess.PIPE)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = first_line(session, "session bus")
        self.start(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL)
        # A window mapped before openbox holds the screen would stay unmanaged.
        wait_for("window manager", lambda: self.x.cardinal(self.x.root, "_NET_SUPPORTING_WM_CHECK"))
        if bus:
            self.start([LAUNCHER, "--launch-immediately"], stdout=subprocess.DEVNULL)
            wait_for("accessibility bus", lambda: "true" in subprocess.run(
                ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                 "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"], env=self.env, capture_output=True,
                text=True).stdout)
            listener = self.start([sys.executable, "-c", LISTENER], stdout=subprocess.PIPE)
            if first_line(listener, "screen reader's listener") != "ready":
                raise RuntimeError("the screen reader's listener did not start")

    def start(self, command, env=None, **kwargs):
        process = subprocess.Popen(command, env=env or self.env, stderr=subprocess.DEVNULL, **kwargs)
        self.children.append(process)
        return process

    def stop(self):
        if self.x:
            self.x.close()
            self.x = None
        for child in reversed(self.children):
            if child.poll() is None:
                child.terminate()
            try:
                child.wait(5)
            except subprocess.TimeoutExpired:
                child.kill()
                child.wait()
        # What the buses started, orphaned to this script as their parents
        # end: reaped, and ended where one outlives its parent.
        end = time.monotonic() + 5
        while True:
            try:
                if os.waitpid(-1, os.WNOHANG) != (0, 0):
                    continue
            except ChildProcessError:
                break
            if time.monotonic() > end:
                for pid in own_children():
                    os.kill(pid, signal.SIGKILL)
            time.sleep(0.05)


def run(build, bus, tabs, interval, record=None, instructions=False):
    """One run: the CPU (ms) or the instructions (millions) over the Tabs and
    over the idle interval after."""
    demo = os.path.join(build, "bin", "korvane-demo")
    if not os.access(demo, os.X_OK):
        raise RuntimeError("no " + demo + " (build its korvane-demo target)")
    scratch = tempfile.mkdtemp(prefix="korvane-tab-cpu-")
    os.chmod(scratch, 0o700)
    desktop = None
    try:
        desktop = Desktop(scratch, bus)
        env = dict(desktop.env, QT_QPA_PLATFORM="xcb")
        if bus:
            env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        counter = Instructions(scratch) if instructions else None
        slower = Instructions.SLOWER if instructions else 1
        program = desktop.start(counter.command(demo) if counter else [demo], env=env, stdout=subprocess.DEVNULL)
        x = desktop.x
        wait_for("main window", lambda: program.poll() is None and x.active_pid() == program.pid, TIMEOUT * slower)
        time.sleep(SETTLE * (10 if counter else 1))
        length = tabs * interval / 1000.0
        if record:
            perf = subprocess.Popen(["perf", "record", "-q", "--call-graph", "dwarf", "-o", record, "-p",
                                     str(program.pid)], stdout=subprocess.DEVNULL)
            time.sleep(1.0)  # perf attached
        if counter:
            counter.start(program.pid)
            measure = counter.count
            length += SETTLE  # the last Tab's work done
        else:
            measure = lambda: cpu_ms(program.pid)  # noqa: E731
        start = time.monotonic()
        before = 0.0 if counter else measure()
        for i in range(tabs):
            pause = start + i * interval / 1000.0 - time.monotonic()
            if pause > 0:
                time.sleep(pause)
            x.key(TAB)
        time.sleep(max(0.0, start + length - time.monotonic()))
        after_tabs = measure()
        if record:
            perf.send_signal(signal.SIGINT)
            perf.wait()
        time.sleep(length)
        idle = measure()
        if not counter:
            idle -= after_tabs
        if program.poll() is not None:
            raise RuntimeError("the program ended during the run")
        return after_tabs - before, idle
    finally:
        if desktop:
            desktop.stop()
        shutil.rmtree(scratch, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description="The program's CPU for Tabs on its main window.")
    parser.add_argument("--tabs", type=int, default=100)
    parser.add_argument("--interval", type=float, default=50.0, help="ms from one Tab to the next")
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--bus", action="store_true", help="also under a screen reader's accessibility bus")
    parser.add_argument("--record", metavar="F", help="perf data over the Tabs into F.<round>.<mode>.<n>")
    parser.add_argument("--instructions", action="store_true", help="count instructions (callgrind), not CPU time")
    parser.add_argument("builds", nargs="+", help="build folders (each with bin/korvane-demo)")
    args = parser.parse_args()
    for tool in ["Xvfb", "openbox", "dbus-daemon"]:
        if not shutil.which(tool):
            sys.exit("tab_cpu: needs " + tool + " (scripts/setup.sh tests)")
    if args.instructions:
        if args.record:
            sys.exit("tab_cpu: --record and --instructions each measure the run their own way; give one")
        if not shutil.which("valgrind") or not shutil.which("callgrind_control"):
            sys.exit("tab_cpu: --instructions needs valgrind")
        args.interval = max(args.interval, 500.0)
    if args.bus and not os.path.exists(LAUNCHER):
        sys.exit("tab_cpu: --bus needs " + LAUNCHER + " (scripts/setup.sh tests)")
    # What the buses start comes to this script as their parents end, to be
    # reaped and ended (PR_SET_CHILD_SUBREAPER).
    ctypes.CDLL(None, use_errno=True).prctl(36, 1, 0, 0, 0)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))  # so the runs' children are ended
    modes = ["none", "bus"] if args.bus else ["none"]
    nets = {}
    for round_ in range(1, args.rounds + 1):
        for mode in modes:
            for n, build in enumerate(args.builds):
                record = "%s.%d.%s.%d" % (args.record, round_, mode, n) if args.record else None
                tabs, idle = run(os.path.abspath(build), mode == "bus", args.tabs, args.interval, record,
                                 args.instructions)
                nets.setdefault((build, mode), []).append(tabs - idle)
                print("run %s %s %d\ttabs %.0f\tidle %.0f\tnet %.0f" % (build, mode, round_, tabs, idle, tabs - idle),
                      flush=True)
    for (build, mode), values in nets.items():
        print("summary %s %s\tmedian %.0f\tmin %.0f\tmax %.0f\truns %d" % (
            build, mode, statistics.median(values), min(values), max(values), len(values)))


if __name__ == "__main__":
    main()
