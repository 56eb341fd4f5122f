#!/usr/bin/python3
# Drives the demo as a screen reader does, over a real AT-SPI bus: an X
# server, a session bus and an accessibility bus of its own (run it under
# dbus-run-session), never the user's. Says on stdout, for the main window
# and each screen reached from it (through its commands, and the commands of
# the screens they open: each key-settings page through its tab, the virtual
# keyboard, the trigger value editor, the travel monitor, the key selection,
# the progress window of a write), in each language, the pressable objects:
#   screen <name> <language>
#   item <role>\t<object name>
#   end
# and after the key F1 was given a multimedia function through the
# key-settings screen, the name the event that renamed the main window's F1
# object gave it:
#   key <object name>
# It listens as a screen reader does, to the focus, state and value events,
# and says what it heard at each moment (a window opening, the focus given
# back as one closes, Esc from a message box, the layer switch, Right from
# a key, Tab through the macro page, Up in the value editor):
#   heard <moment> <language>\t<window>\t<role>\t<name>\t<description>
#     (the last focus event; "heard <moment> <language>\t-" when none came)
#   opener <moment> <language>\t<window>\t<name>  (what the focus goes back to)
#   state <moment> <language>\t<role>\t<name>\t<state>\t<0 or 1>
#   value <moment> <language>\t<name>\t<value>
# and, for "설정적용", "저장" and the key F1 of the main window pressed
# through their actions while the key-settings screen is open over it,
# whether each read as sensitive and whether a window opened:
#   modal <language>\t<name>\t<sensitive 0 or 1>\t<windows opened>
# and, from the program started where no keyboard is, its search window:
#   heard search <language>\t...
# With --orca first, it runs Orca itself on the same bus (speech to no
# server, its debug log read for what it would say), alone: this driver is
# no client of the bus while Orca runs, sends the keys through XTest and
# reads only Orca's log. It says, for each moment (Orca's start, a command
# reached, a box closed, a screen closed, each press of the layer switch
# in each language, the keyboard picture reached and Right, Down, Q and F1
# pressed in it, the key settings' page tabs reached and each page shown
# with Right, a page's functions reached and Down among them, each step of
# a Tab round from there):
#   orca <moment> <language>\t<what Orca said>   (one line an utterance)
#   orca <moment> <language>\t-                  (when it said nothing)
#   orca silent <moment> <language>\tkeys <keys Orca took>\tevents <the
#     program's events it took>              (then too, from its log)
# and, read from the tree once Orca has stopped, where the focus is then:
#   tree focus\t<window>\t<role>\t<name>
# With --task first, it starts the demo anew for each of: the keyboard
# picture reached by Tab from the start, then Right, Down and Q pressed
# there (heard picture..., as above); and the whole task by keys alone (the
# key found in the picture by pressing it, Enter, the multimedia page, the
# player, OK, back to "설정적용", Enter, Enter on its box), for F1 and Q:
#   task <key> <keys sent>\t<the key's name after>
# Exits 77 when something it needs is missing (the test skips then), 1 when
# the demo does not answer as a screen reader expects.
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

TIMEOUT = 30.0  # seconds any one condition may take
HEARING = 3.0  # seconds a screen reader's event may take to come
# Keys by their keysyms.
TAB, ESCAPE, UP, RETURN = 0xff09, 0xff1b, 0xff52, 0xff0d
RIGHT, DOWN = 0xff53, 0xff54
SPACE, F1, Q = 0x20, 0xffbe, 0x71

try:
    import pyatspi
    from gi.repository import GLib
except ImportError:
    sys.exit(77)

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
LANGUAGES = ["KOREA", "en-US", "zh-CN"]  # the order the language button goes round
# The system's own captions of the commands pressed, by language, and the
# close box's name.
COMMANDS = {
    "trigger": {"KOREA": "DRT", "en-US": "DRT", "zh-CN": "动态点设置"},
    "backlight": {"KOREA": "LED설정", "en-US": "LightSet", "zh-CN": "设置背光"},
    "firmware": {"KOREA": "펌웨어", "en-US": "Update", "zh-CN": "固件升级"},
}
CLOSE = {"KOREA": "닫기", "en-US": "Close", "zh-CN": "关闭"}
# The commands of the trigger, backlight and key-settings screens that open
# further screens.
SELECT_ALL = {"KOREA": "전체선택", "en-US": "Select All", "zh-CN": "全选"}
SET = {"KOREA": "트리거 설정", "en-US": "Set", "zh-CN": "设置"}
TRACK = {"KOREA": "실시간 확인", "en-US": "Real-time to Track", "zh-CN": "实时跟踪按键行程"}
WRITE_KEYS = {"KOREA": "설정적용", "en-US": "WriteKeys", "zh-CN": "写入按键"}
SAVE = {"KOREA": "저장", "en-US": "Save", "zh-CN": "保存配置"}
MULTI_KEY = {"KOREA": "멀티키 설정", "en-US": "Multi Key", "zh-CN": "多键设置"}
VIRTUAL = {"KOREA": "가상키보드 입력", "en-US": "Virtual Key Input", "zh-CN": "虚拟键盘输入"}
STOP = {"KOREA": "찾기 중지", "en-US": "Stop looking", "zh-CN": "停止查找"}
# The keyboard picture's panel, the keys' parent.
KEYBOARD = {"KOREA": "키보드", "en-US": "Keyboard", "zh-CN": "键盘"}
# The layer switch: a check box named by the Fn layer's label.
LAYER_SWITCH = {"KOREA": "FN조합키 설정", "en-US": "FnLayer", "zh-CN": "Fn组合层"}


def fail(message):
    print("failure " + message, flush=True)
    sys.exit(1)


# The names objects were given, as the events a screen reader hears say.
renamed = []


def on_rename(event):
    renamed.append(event.any_data if isinstance(event.any_data, str) else event.source.name)


# What a screen reader hears: the focus, state and value events, in order;
# and where the last focus event put the focus (window, name).
heard = []
focus_now = ["", ""]


def window_of(obj):
    while obj is not None:
        if obj.getRoleName() in ("frame", "dialog", "window", "alert"):
            return obj.name
        obj = obj.parent
    return ""


def on_event(event):
    try:
        if event.type.startswith("object:state-changed:focused") and event.detail1 != 1:
            return
        source = event.source
        value = ""
        if "value" in event.type or "text-changed" in event.type:
            try:
                value = str(source.queryValue().currentValue)
            except NotImplementedError:
                value = str(event.any_data)
            if not value or value == "None":
                try:
                    text = source.queryText()
                    value = text.getText(0, text.characterCount)
                except NotImplementedError:
                    pass
        if event.type.startswith("object:state-changed:focused") and source.getRoleName() not in (
                "frame", "dialog", "window"):
            focus_now[:] = [window_of(source), source.name or ""]
        heard.append({"type": event.type, "window": window_of(source), "role": source.getRoleName(),
                      "name": source.name or "", "description": source.description or "",
                      "detail": event.detail1, "value": value})
    except Exception:  # an object gone before it was read
        pass


def listen():
    pyatspi.Registry.registerEventListener(
        on_event, "object:state-changed:focused", "object:state-changed:checked", "object:state-changed:pressed",
        "object:state-changed:selected", "object:property-change:accessible-value", "object:value-changed",
        "object:text-changed:insert")
    pump(1.0)  # the bus's match rules in place before the first program starts


def pump(seconds):
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def focus_events():
    return [h for h in heard if h["type"].startswith("object:state-changed:focused")]


def say_heard(moment, language, events=None):
    # The last focus event once the events have come to rest.
    end = time.monotonic() + HEARING
    while not focus_events() and time.monotonic() < end:
        pump(0.05)
    pump(0.15)
    focus = focus_events()
    if not focus:
        print("heard %s %s\t-" % (moment, language), flush=True)
        return None
    h = focus[-1]
    print("heard %s %s\t%s\t%s\t%s\t%s" % (moment, language, h["window"], h["role"], h["name"],
                                            h["description"].replace("\n", "|")), flush=True)
    return h


def key(keysym):
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


SHIFT = 50  # the left Shift's keycode on the X server's own keymap


def back_tab():
    pyatspi.Registry.generateKeyboardEvent(SHIFT, None, pyatspi.KEY_PRESS)
    key(TAB)
    pyatspi.Registry.generateKeyboardEvent(SHIFT, None, pyatspi.KEY_RELEASE)


def wait_for(what, condition):
    end = time.monotonic() + TIMEOUT
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.pending():  # events come through the main loop
            context.iteration(False)
        try:
            value = condition()
        except Exception:  # an object gone while it was read: read again
            value = None
        if value:
            return value
        time.sleep(0.05)
    fail("timed out waiting for " + what)


def actions(obj):
    try:
        a = obj.queryAction()
    except NotImplementedError:
        return []
    return [a.getName(i) for i in range(a.nActions)]


def pressables(obj, out):
    for child in obj:
        if child is None:
            continue
        role = child.getRoleName()
        if role not in ("frame", "dialog", "window") and "Press" in actions(child) and role != "text":
            out.append(child)
        pressables(child, out)
    return out


def press(obj):
    a = obj.queryAction()
    for i in range(a.nActions):
        if a.getName(i) == "Press":
            a.doAction(i)
            return
    fail("no Press on " + obj.name)


def app():
    def find():
        for a in pyatspi.Registry.getDesktop(0):
            if a is not None and a.name == "korvane":
                return a
        return None
    return wait_for("the demo on the bus", find)


def windows():
    return [w for w in app() if w is not None and w.getState().contains(pyatspi.STATE_SHOWING)]


def top_window():
    # The screen opened last is the one without a modal screen over it: the
    # one that is enabled.
    shown = windows()
    enabled = [w for w in shown if w.getState().contains(pyatspi.STATE_ENABLED)]
    return enabled[-1] if enabled else None


def named(window, name):
    for o in pressables(window, []):
        if o.name == name:
            return o
    return None


def say_screen(tag, language, window):
    print("screen %s %s" % (tag, language))
    for o in pressables(window, []):
        print("item %s\t%s" % (o.getRoleName(), o.name))
    print("end", flush=True)


def listing(window):
    return [(o.getRoleName(), o.name) for o in pressables(window, [])]


def settled(window):
    # Its objects are all there once two readings in a row agree.
    last = []

    def same():
        now = listing(window)
        agree = bool(now) and now == last
        last[:] = now
        return agree
    return wait_for("the objects of a screen to settle", same)


def over(under):
    # The screen opened over `under`.
    return wait_for("a screen over another", lambda: top_window() if top_window() not in (under, None) else None)


# The object that opened each screen, by tag: the focus goes back to it.
openers = {}


def close(screen, under, tag, language):
    # The close box, or where a screen has none of that name, its first object.
    box = named(screen, CLOSE[language]) or pressables(screen, [])[0]
    del heard[:]
    press(box)
    wait_for(tag + " closed", lambda: top_window() == under)
    if tag in openers:
        print("opener back %s %s\t%s\t%s" % (tag, language, openers[tag][0], openers[tag][1]), flush=True)
        say_heard("back " + tag, language)


def in_picture(window):
    # The focus on a key of the keyboard picture, as the tree tells it.
    focused = next((o for o in pressables(window, []) if o.getState().contains(pyatspi.STATE_FOCUSED)), None)
    return focused is not None and focused.parent is not None and focused.parent.name in KEYBOARD.values()


def key_by_keys(window, keysym, name):
    # As a keyboard user does: Tab onto the keyboard picture, then the key
    # pressed there finds its key, heard by its name. The keys it took.
    count = 0
    for _ in range(40):
        if in_picture(window):
            break
        tab_and_hear()
        count += 1
        pump(0.1)
    else:
        fail("Tab never reached the keyboard picture")
    del heard[:]
    key(keysym)
    wait_for("the key %s heard" % name, lambda: focus_events() and focus_events()[-1]["name"] == name)
    return count + 1


def open_over(under, tag, button_name, language=None):
    button = wait_for(button_name, lambda: named(under, button_name))
    # Pressed as a screen reader presses it: the focus stays where it is,
    # and is given back there.
    pump(0.2)
    openers[tag] = list(focus_now)
    del heard[:]
    press(button)
    screen = over(under)
    settled(screen)
    if language:
        say_heard("open " + tag, language)
    return screen


def open_and_say(under, tag, language, button_name):
    screen = open_over(under, tag, button_name, language)
    say_screen(tag, language, screen)
    return screen


def trigger_screens(trigger, language):
    # The value editor opens for the keys selected.
    press(wait_for("select all", lambda: named(trigger, SELECT_ALL[language])))
    editor = open_and_say(trigger, "triggerset", language, SET[language])
    # Up on the value the focus starts on steps it, as its arrow does.
    del heard[:]
    key(UP)
    pump(0.5)
    for h in heard:
        if "value" in h["type"] or "text-changed" in h["type"]:
            print("value up %s\t%s\t%s" % (language, h["name"], h["value"]), flush=True)
    close(editor, trigger, "triggerset", language)
    close(open_and_say(trigger, "track", language, TRACK[language]), trigger, "track", language)


def progress_screen(main, language):
    # Writing the keys shows the progress window, held open the second the
    # keyboard is given after them (a write leaves the screens' objects as
    # they were, where a read would bring the keyboard's); then a message
    # box says it is done.
    write = wait_for("write keys", lambda: named(main, WRITE_KEYS[language]))
    pump(0.2)
    opener = list(focus_now)
    press(write)
    progress = over(main)
    wait_for("the progress window's objects", lambda: named(progress, CLOSE[language]))
    say_screen("progress", language, progress)
    box = wait_for("the message after the write",
                   lambda: top_window() if top_window() not in (main, progress, None) else None)
    wait_for("its button", lambda: pressables(box, [])[0])
    # Esc closes it, as a keyboard user does: the focus is back on the command.
    del heard[:]
    key(ESCAPE)
    wait_for("the message closed", lambda: top_window() == main)
    print("opener box %s\t%s\t%s" % (language, opener[0], opener[1]), flush=True)
    say_heard("box", language)


def key_settings_screens(screen, language):
    close(open_and_say(screen, "virtual", language, VIRTUAL[language]), screen, "virtual", language)
    tabs = wait_for("the page tabs", lambda: page_tabs(screen))
    for page in range(2, len(tabs) + 1):
        tab = page_tabs(screen)[page - 1]
        press(tab)
        wait_for("page %d shown" % page, lambda: tab.getState().contains(pyatspi.STATE_SELECTED))
        settled(screen)
        say_screen("keysettings%d" % page, language, screen)
        if page == 2:
            walk(language)


def page_tabs(screen):
    return [o for o in pressables(screen, []) if o.getRoleName() == "page tab"]


def modality(main, screen, language, f1_name):
    # The main window under an open screen: its items read insensitive and
    # do nothing when pressed, as a click on them does nothing. A press runs
    # later, from the program's event loop, in the order the presses came:
    # once a page tab of the screen pressed after it shows its page (and the
    # first page is shown again), whatever the press was to do is done.
    for name in (WRITE_KEYS[language], SAVE[language], f1_name):
        obj = wait_for(name, lambda: named(main, name))
        sensitive = obj.getState().contains(pyatspi.STATE_SENSITIVE)
        before = len(windows())
        press(obj)
        for page in (1, 0):
            tab = wait_for("the page tabs", lambda: page_tabs(screen))[page]
            press(tab)
            wait_for("the page shown", lambda: tab.getState().contains(pyatspi.STATE_SELECTED))
        opened = len(windows()) - before if top_window() == screen else 1
        print("modal %s\t%s\t%d\t%d" % (language, name, int(sensitive), opened), flush=True)


def walk(language):
    # Tab round the macro page: every stop is heard with a name; an empty row
    # is no stop. Once round, it ends.
    first = None
    for step in range(40):
        del heard[:]
        key(TAB)
        h = say_heard("walk%d" % step, language)
        stop = (h["role"], h["name"]) if h else None
        if step > 0 and stop is not None and stop == first:
            break
        first = first or stop


def language_button(main, language):
    # The language button names the language it switches to next.
    following = {"KOREA": "English", "en-US": "简体中文", "zh-CN": "한글"}[language]
    return wait_for("the language button", lambda: named(main, following))


def key_of(main, prefix):
    return next((o for o in pressables(main, []) if o.name.startswith(prefix)), None)


def layer_switch(main, language):
    # The layer switch pressed twice: what it says of the layer shown.
    switch = wait_for("the layer switch", lambda: next(
        (o for o in pressables(main, []) if o.name == LAYER_SWITCH[language]), None))
    for _ in range(2):
        del heard[:]
        del renamed[:]
        press(switch)
        pump(1.0)
        for h in heard:
            if h["type"].startswith("object:state-changed:") and not h["type"].endswith("focused"):
                print("state layer %s\t%s\t%s\t%s\t%d" % (language, h["role"], h["name"],
                                                          h["type"].split(":")[-1], h["detail"]), flush=True)
        for name in renamed:
            print("state layer %s\tname\t%s" % (language, name), flush=True)
        print("state layer %s\tend" % language, flush=True)


def drive():
    main = wait_for("the main window", lambda: top_window())
    pyatspi.Registry.registerEventListener(on_rename, "object:property-change:accessible-name")
    say_heard("start", LANGUAGES[0])
    for language in LANGUAGES:
        wait_for("the main window in " + language, lambda: named(main, CLOSE[language]))
        say_screen("main", language, main)
        progress_screen(main, language)
        for tag, names in COMMANDS.items():
            screen = open_and_say(main, tag, language, names[language])
            if tag == "trigger":
                trigger_screens(screen, language)
            elif tag == "backlight":
                close(open_and_say(screen, "keyselect", language, MULTI_KEY[language]), screen, "keyselect", language)
            close(screen, main, tag, language)
        f1 = wait_for("the key F1", lambda: key_of(main, "F1, "))
        # Reached from the keyboard, so that Tab goes on from it afterwards.
        key_by_keys(main, F1, f1.name)
        del heard[:]
        key(RETURN)
        openers["keysettings"] = [main.name, f1.name]
        screen = over(main)
        settled(screen)
        say_heard("open keysettings", language)
        say_screen("keysettings", language, screen)
        modality(main, screen, language, f1.name)
        key_settings_screens(screen, language)
        close(screen, main, "keysettings", language)
        # Right from F1 onto the next key: heard with the info panel's lines.
        del heard[:]
        key(RIGHT)
        say_heard("nextkey", language)
        layer_switch(main, language)
        press(language_button(main, language))
    # Back in Korean: give F1 a multimedia function and write it.
    press(wait_for("the key F1", lambda: key_of(main, "F1, ")))
    screen = wait_for("key settings", lambda: top_window() if top_window() != main else None)
    tab = wait_for("the multimedia tab",
                   lambda: next((o for o in pressables(screen, []) if o.getRoleName() == "page tab" and o.name == "멀티미디어"), None))
    press(tab)
    function = wait_for("a multimedia function",
                        lambda: next((o for o in pressables(screen, []) if o.getRoleName() == "radio button"), None))
    press(function)
    wait_for("the function chosen", lambda: function.getState().contains(pyatspi.STATE_CHECKED))
    ok = wait_for("OK", lambda: named(screen, "확인"))
    del renamed[:]  # only what the write renames
    press(ok)
    wait_for("key settings closed", lambda: top_window() == main)
    # A screen reader hears of it: the event that renames F1.
    name = wait_for("F1 renamed", lambda: next((n for n in renamed if n.startswith("F1, ") and not n.endswith("단일 매크로")), None))
    print("key " + name, flush=True)


# ---- the whole task by keys ---------------------------------------------------

MULTIMEDIA = "멀티미디어"
PLAYER = "플레이어"
OK = "확인"


def keys_until(keysym, arrived, what, shift=False):
    # One key at a time (Shift with it where asked) until the focus heard
    # is where it should be; the keys it took.
    for count in range(1, 60):
        del heard[:]
        if shift:
            back_tab() if keysym == TAB else fail("Shift only with Tab")
        else:
            key(keysym)
        end = time.monotonic() + HEARING
        while not focus_events() and time.monotonic() < end:
            pump(0.02)
        pump(0.1)
        focus = focus_events()
        if focus and arrived(focus[-1]):
            return count
    fail("never reached " + what)


def started(demo, env):
    run = subprocess.Popen([demo], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    main = wait_for("the main window", lambda: top_window())
    settled(main)
    wait_for("the first focus", lambda: focus_now[1] == SAVE["KOREA"])
    return run, main


def ended(run):
    run.terminate()
    try:
        run.wait(TIMEOUT)
    except subprocess.TimeoutExpired:
        run.kill()
        run.wait()
    wait_for("the program gone from the bus", lambda: not any(
        a is not None and a.name == "korvane" for a in pyatspi.Registry.getDesktop(0)))


def picture(demo, env):
    # The picture from the program's start: Tab until in it, then Right,
    # Down, and Q pressed, each heard.
    run, main = started(demo, env)
    try:
        for _ in range(40):
            if in_picture(main):
                break
            tab_and_hear()
            pump(0.1)
        say_heard("picture", "KOREA")
        for moment, keysym in (("right", RIGHT), ("down", DOWN), ("q", Q)):
            del heard[:]
            key(keysym)
            say_heard("picture" + moment, "KOREA")
    finally:
        ended(run)


def whole_task(demo, env, keysym, key_name):
    # From the program's start, the keyboard alone, each key sent through
    # the bus: the key found in the picture, its multimedia page shown, the
    # player chosen, OK, back to "설정적용", Enter, and Enter on its box.
    # Says: task <key name> <keys it took>\t<the key's name after>
    run, main = started(demo, env)
    try:
        target = wait_for("the key " + key_name, lambda: key_of(main, key_name + ", "))
        count = key_by_keys(main, keysym, target.name)
        key(RETURN)
        count += 1
        screen = over(main)
        settled(screen)
        count += keys_until(RIGHT, lambda h: h["role"] == "page tab" and h["name"] == MULTIMEDIA, "the multimedia page")
        count += keys_until(TAB, lambda h: h["role"] == "radio button", "the functions")
        if focus_now[1] != PLAYER:
            fail("the functions entered on %s, not the player" % focus_now[1])
        key(SPACE)
        count += 1
        count += keys_until(TAB, lambda h: h["name"] == OK, "OK")
        key(RETURN)
        count += 1
        wait_for("key settings closed", lambda: top_window() == main)
        count += keys_until(TAB, lambda h: h["name"] == WRITE_KEYS["KOREA"], WRITE_KEYS["KOREA"], shift=True)
        key(RETURN)
        count += 1
        wait_for("the message after the write", lambda: next(
            (w for w in windows() if w.getRoleName() == "alert" and w.getState().contains(pyatspi.STATE_ACTIVE)), None))
        key(RETURN)
        count += 1
        wait_for("the message closed", lambda: top_window() == main)
        changed = wait_for("the key given the player", lambda: next(
            (o for o in pressables(main, [])
             if o.name.startswith(key_name + ", ") and not o.name.endswith("단일 매크로")), None))
        print("task %s %d\t%s" % (key_name, count, changed.name), flush=True)
    finally:
        ended(run)


# ---- Orca -------------------------------------------------------------------

ORCA = "/usr/bin/orca"
ORCA_START = 15.0  # seconds Orca may take to say its first words before it is started again
QUIET = 1.5  # seconds its log stays unchanged once Orca has caught up
# Debian's launcher, run as it is but for two things: it refuses to start
# beside another Orca of the same user (tests of other checkouts may run
# one on their own bus), and its debug log is written a line at a time, so
# that it can be read while Orca runs.
ORCA_LAUNCHER = """
import builtins, importlib.machinery, importlib.util, sys
loader = importlib.machinery.SourceFileLoader("orca_launcher", sys.argv[1])
launcher = importlib.util.module_from_spec(importlib.util.spec_from_loader("orca_launcher", loader))
loader.exec_module(launcher)
launcher.otherOrcas = lambda: []
launcher.setProcessName = lambda name: False
launcher.open = lambda path, mode="r": builtins.open(path, mode, buffering=1, encoding="utf-8")
sys.argv = ["orca"] + sys.argv[2:]
sys.exit(launcher.main())
"""
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\w+)?\s?\{", re.S)


class Orca:
    def __init__(self, env, scratch):
        self.env = dict(env, LANG="C.UTF-8", LC_ALL="C.UTF-8", LANGUAGE="")
        self.scratch = scratch
        self.process = None
        self.log = None
        self.read = 0  # utterances already taken
        self.logged = 0  # characters of its log already looked at

    def start(self):
        # Orca stalls at its start now and then: started again until it speaks.
        for attempt in range(4):
            prefs = os.path.join(self.scratch, "orca-%d" % attempt)
            os.makedirs(prefs)
            # No speech server: what it would say goes to its debug log alone.
            # No key echo and no braille, which only add to what it says.
            with open(os.path.join(prefs, "user-settings.conf"), "w") as f:
                json.dump({"general": {"speechServerFactory": None, "enableKeyEcho": False, "enableBraille": False},
                           "profiles": {"default": {"profile": ["Default", "default"], "pronunciations": {},
                                                    "keybindings": {}}},
                           "pronunciations": {}, "keybindings": {}}, f)
            self.log = os.path.join(prefs, "debug.out")
            self.process = subprocess.Popen(["/usr/bin/python3", "-c", ORCA_LAUNCHER, ORCA, "-u", prefs,
                                             "--debug-file", self.log], env=self.env,
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            end = time.monotonic() + ORCA_START
            while time.monotonic() < end and not self.utterances():
                time.sleep(0.1)
            if self.utterances():
                return
            self.stop()
        fail("Orca never spoke")

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def text(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def utterances(self):
        return SPOKEN.findall(self.text())

    def rest(self, quiet):
        # Until its log, which grows with every event it takes, has stayed
        # unchanged for `quiet` seconds.
        size, since = self.size(), time.monotonic()
        end = since + TIMEOUT
        while time.monotonic() < end and time.monotonic() - since < quiet:
            time.sleep(0.05)
            now = self.size()
            if now != size:
                size, since = now, time.monotonic()

    def wait_for(self, what, condition):
        # Until what it said since last asked answers `condition`.
        end = time.monotonic() + TIMEOUT
        while time.monotonic() < end:
            if condition(self.utterances()[self.read:]):
                return
            time.sleep(0.05)
        fail("Orca never said " + what + ": " + " | ".join(self.utterances()[self.read:]))

    def size(self):
        try:
            return os.path.getsize(self.log)
        except OSError:
            return 0

    def said(self, moment, language):
        # What Orca said since last asked, once it has caught up.
        self.rest(QUIET)
        new = self.utterances()[self.read:]
        self.read += len(new)
        for text in new or ["-"]:
            print("orca %s %s\t%s" % (moment, language, text.replace("\n", "|").replace("\t", " ")), flush=True)
        log = self.text()
        if not new:
            # Silent: whether the key reached Orca, and which of the
            # program's events did, tells who lost what was to be said.
            since = log[self.logged:]
            keys = re.findall(r"PROCESS ATSPI_KEY_PRESSED_EVENT: '(.*?)'", since)
            events = re.findall(r"EVENT MANAGER: (\S+) for \[(.*?)\] in \[application \| korvane\]", since)
            print("orca silent %s %s\tkeys %s\tevents %s" % (moment, language, " ".join(keys) or "-",
                                                            "; ".join("%s %s" % e for e in events) or "-"), flush=True)
        self.logged = len(log)
        return new


def tab_and_hear():
    # One Tab, then until its focus is heard (or the time to hear it is up).
    del heard[:]
    key(TAB)
    end = time.monotonic() + HEARING
    while not focus_events() and time.monotonic() < end:
        pump(0.02)


def tab_to(name=None, role=None):
    # Tab until the focus is heard on the object of that name and role.
    for _ in range(160):
        tab_and_hear()
        pump(0.1)
        focus = focus_events()
        if focus and name in (None, focus[-1]["name"]) and role in (None, focus[-1]["role"]):
            return
    fail("Tab never reached %s %s" % (name, role))


# Orca alone: while it runs nothing else is a client of the bus, as on a
# user's desktop (a second client changes what the program tells and when).
# The keys go in through XTest, as a keyboard's do, to the window the
# window manager gave the focus; only Orca's log says where they went; the
# tree is read once Orca has stopped.
XDOTOOL = "/usr/bin/xdotool"
AFTER_KEY = 0.4  # seconds Orca's log stays unchanged once it has said what a key did


def press_keys(*names):
    subprocess.run([XDOTOOL, "key"] + list(names), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)


def shown_window(title, program, said):
    # By the window system, not the bus: a window of that title, mapped and
    # with every window it lies in mapped. Where none comes, the failure says
    # whether the program still runs, its last words (the file `said`) and
    # the windows there are.
    def viewable():
        search = subprocess.run([XDOTOOL, "search", "--name", "^%s$" % title], capture_output=True, text=True)
        return any("IsViewable" in subprocess.run(["xwininfo", "-id", w], capture_output=True, text=True).stdout
                   for w in search.stdout.split())
    end = time.monotonic() + TIMEOUT
    while time.monotonic() < end:
        if viewable():
            return
        time.sleep(0.05)
    status = program.poll()
    with open(said, errors="replace") as f:
        last = " | ".join(f.read().splitlines()[-5:])
    tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
    windows = " | ".join([line.strip() for line in tree.splitlines() if '"' in line][:15])
    fail("timed out waiting for a window %s (the program %s; it said: %s; windows: %s)" %
         (title, "runs" if status is None else "ended with status %d" % status, last or "nothing", windows or "none"))


def hear_key(orca, *keys):
    # A key, then what Orca said of it, once it said something and caught up.
    start = len(orca.utterances())
    press_keys(*keys)
    end = time.monotonic() + HEARING
    while len(orca.utterances()) == start and time.monotonic() < end:
        time.sleep(0.05)
    orca.rest(AFTER_KEY)
    return orca.utterances()[start:]


def tab_until(orca, what, heard_there):
    # Tab until Orca says something that `heard_there` takes as the stop.
    for _ in range(160):
        if any(heard_there(u) for u in hear_key(orca, "Tab")):
            return
    fail("Tab never reached " + what)


def named_as(name, role):
    return lambda u: u.startswith("%s %s" % (name, role))


def drive_with_orca(env, scratch, program, said):
    shown_window("Korvane", program, said)
    orca = Orca(env, scratch)
    orca.start()
    try:
        language = LANGUAGES[0]
        orca.said("start", language)
        # A box: the write's "OK!!", closed with Enter.
        tab_until(orca, WRITE_KEYS[language], named_as(WRITE_KEYS[language], "push button"))
        orca.said("reach", language)
        press_keys("Return")
        orca.wait_for("the message after the write", lambda new: any("OK!!" in u for u in new))
        orca.said("boxopen", language)
        press_keys("Return")
        orca.said("box", language)
        # A screen, closed with Esc.
        tab_until(orca, "DRT", named_as(COMMANDS["trigger"][language], "push button"))
        orca.said("reach", language)
        press_keys("Return")
        orca.wait_for("the trigger screen", lambda new: bool(new))
        orca.said("screenopen", language)
        press_keys("Escape")
        orca.said("screen", language)
        # The layer switch, pressed from the keyboard twice; the language
        # button before it, pressed from the keyboard, gives the next language.
        tab_until(orca, "the layer switch", named_as(LAYER_SWITCH[LANGUAGES[0]], "check box"))
        for language in LANGUAGES:
            orca.said("layerreach", language)
            for n in range(2):
                press_keys("Return")
                orca.said("layer%d" % n, language)
            if not any("push button" in u for u in hear_key(orca, "shift+Tab")):
                fail("Shift+Tab from the layer switch is no button")
            hear_key(orca, "Return")
            following = LANGUAGES[(LANGUAGES.index(language) + 1) % len(LANGUAGES)]
            tab_until(orca, "the layer switch in " + following, named_as(LAYER_SWITCH[following], "check box"))
        # The key settings of F1: its page tabs are one stop, the arrows show
        # the pages; a page's functions are one stop, the arrows move among
        # them; then a Tab round.
        language = LANGUAGES[0]
        # The picture is one stop, entered on Esc; the arrows move by the
        # keys' places, and a key pressed finds its own key: Q, then F1.
        tab_until(orca, "the keyboard picture", lambda u: "Esc, " in u)
        orca.said("picture", language)
        for moment, keys in (("right", "Right"), ("down", "Down"), ("q", "q"), ("f1", "F1")):
            press_keys(keys)
            orca.said("picture" + moment, language)
        press_keys("Return")
        orca.wait_for("the key settings", lambda new: bool(new))
        orca.said("keysettings", language)
        tab_until(orca, "the page tabs", lambda u: u.endswith(" page tab."))
        orca.said("tabs", language)
        for n in range(3):
            press_keys("Right")
            orca.said("page%d" % n, language)
        tab_until(orca, "the functions", lambda u: "radio button" in u)
        orca.said("functions", language)
        press_keys("Down")
        arrow = orca.said("arrow", language)
        # Round until the function Down checked is named again.
        checked = arrow[0].rstrip(".") if arrow else None
        for step in range(80):
            press_keys("Tab")
            said = orca.said("round%02d" % step, language)
            if checked and said and said[0].startswith(checked):
                break
        else:
            fail("a Tab round never came back")
    finally:
        orca.stop()
    # The tree after: where the keys left the focus.
    active = wait_for("the active window", lambda: next(
        (w for w in windows() if w.getState().contains(pyatspi.STATE_ACTIVE)), None))
    focused = wait_for("the focused object", lambda: focused_in(active))
    print("tree focus\t%s\t%s\t%s" % (window_of(focused), focused.getRoleName(), focused.name), flush=True)


def focused_in(obj):
    for child in obj:
        if child is None:
            continue
        if child.getState().contains(pyatspi.STATE_FOCUSED) and child.getRoleName() not in (
                "frame", "dialog", "window"):
            return child
        found = focused_in(child)
        if found:
            return found
    return None


def search(program, env):
    # The program where no keyboard is: its search window, heard as it
    # opens; its Stop ends the program. The screens' names in every language
    # are the others' to check.
    for language, locale in (("KOREA", "ko_KR.UTF-8"),):
        del heard[:]
        run = subprocess.Popen([program], env=dict(env, LANG=locale, LC_ALL=locale), stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
        try:
            window = wait_for("the search window", lambda: top_window())
            settled(window)
            say_screen("search", language, window)
            say_heard("search", language)
            press(wait_for("its Stop", lambda: named(window, STOP[language])))
            run.wait(TIMEOUT)
        finally:
            if run.poll() is None:
                run.kill()
                run.wait()
        wait_for("the program gone from the bus", lambda: not any(
            a is not None and a.name == "korvane" for a in pyatspi.Registry.getDesktop(0)))


def main():
    args = sys.argv[1:]
    with_orca = args[:1] == ["--orca"]
    if with_orca:
        args = args[1:]
        if not os.path.exists(ORCA) or not os.path.exists(XDOTOOL):
            sys.exit(77)
    # --task: the whole task for F1 and for Q, the keys counted.
    task = args[:1] == ["--task"]
    if task:
        args = args[1:]
        if not os.path.exists(ORCA):
            sys.exit(77)
    demo = args[0]
    if not os.path.exists(LAUNCHER) or not os.path.exists("/usr/bin/Xvfb") or not os.path.exists("/usr/bin/openbox"):
        sys.exit(77)
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        sys.exit(77)
    scratch = tempfile.mkdtemp(prefix="korvane-atspi-")
    env = {k: v for k, v in os.environ.items() if not k.startswith("QT_") and k not in ("DISPLAY", "AT_SPI_BUS_ADDRESS")}
    env.update({"HOME": scratch, "XDG_RUNTIME_DIR": scratch, "XDG_CONFIG_HOME": scratch + "/config",
                "XDG_DATA_HOME": scratch + "/data"})
    os.chmod(scratch, 0o700)
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                             "-noreset"],
                            pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_fd, 16)
        if not chunk:
            sys.exit(77)
        number += chunk
    env["DISPLAY"] = ":" + number.decode().strip()
    os.environ.update(env)
    for k in [k for k in os.environ if k.startswith("QT_") or k == "AT_SPI_BUS_ADDRESS"]:
        del os.environ[k]
    children = [xvfb]
    try:
        children.append(subprocess.Popen([LAUNCHER, "--launch-immediately"], env=env,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        # Asked for before this launcher holds its name, the session bus
        # would start a second one, and the demo and this driver could meet
        # on different accessibility buses: nothing asks until it holds it
        # (a question that starts nothing).
        wait_for("the accessibility bus", lambda: "true" in subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
             "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"], env=env, capture_output=True,
            text=True).stdout)
        if not with_orca:
            wait_for("the registry", lambda: pyatspi.Registry.getDesktop(0) is not None)
        # Keys go where a window manager gives the focus, as on a desktop.
        children.append(subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL))
        if not with_orca:
            listen()
        demo_env = dict(env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        if task:
            picture(demo, demo_env)
            for keysym, name in ((F1, "F1"), (Q, "Q")):
                whole_task(demo, demo_env, keysym, name)
            return
        if len(args) > 1:
            search(args[1], demo_env)
        said = os.path.join(scratch, "program.err")
        with open(said, "w") as err:
            program = subprocess.Popen([demo], env=demo_env, stdout=subprocess.DEVNULL, stderr=err)
        children.append(program)
        if with_orca:
            drive_with_orca(env, scratch, program, said)
        else:
            drive()
    finally:
        for child in reversed(children):
            child.terminate()
            try:
                child.wait(5)
            except subprocess.TimeoutExpired:
                child.kill()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
