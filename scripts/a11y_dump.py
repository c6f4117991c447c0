#!/usr/bin/env python3
# Reads Tarvik's accessibility tree over AT-SPI as a screen reader does:
# the tool buttons' names, the menu entries' names and key bindings, then
# the board's description after each drop of a water molecule built by keys
# alone.
import sys, time
import pyatspi

def find_app(name, wait=20):
    end = time.time() + wait
    while time.time() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        time.sleep(0.5)
    sys.exit("no accessible application " + name)

def walk(node, depth=0, out=None):
    out = [] if out is None else out
    out.append((depth, node))
    for child in node:
        if child is not None:
            walk(child, depth + 1, out)
    return out

def named(app, role):
    return [n for _, n in walk(app) if n.getRoleName() == role]

def key(sym, times=1):
    for _ in range(times):
        pyatspi.Registry.generateKeyboardEvent(sym, None, pyatspi.KEY_SYM)
        time.sleep(0.08)

def board(app):
    for _, n in walk(app):
        if n.getRoleName() != "menu item" and n.description and n.name in ("Board", "Brett", "Plateau", "Tablero"):
            return n
    return None

app = find_app(sys.argv[1] if len(sys.argv) > 1 else "tarvik")
time.sleep(1)
buttons = [n for n in named(app, "push button") if n.name]
print("tool buttons:", ", ".join(b.name for b in buttons))
for item in named(app, "menu item"):
    keys = ""
    try:
        action = item.queryAction()
        keys = action.getKeyBinding(0) if action.nActions else ""
    except NotImplementedError:
        pass
    print("menu entry: %r keys %r" % (item.name, keys))
# Oxygen, hydrogen, hydrogen: the tool box's third and second buttons, in any language.
for index in (2, 1, 1):
    action = buttons[index].queryAction()
    action.doAction(0)
    time.sleep(0.3)
b = board(app)
print("board:", b.description if b else "(none)")
b.queryComponent().grabFocus()
time.sleep(0.3)
XK = {"Left": 0xff51, "Up": 0xff52, "Right": 0xff53, "Down": 0xff54, "Return": 0xff0d}
# The cursor shows on the oxygen; carry it to the middle, then each hydrogen onto it.
key(XK["Down"]); key(XK["Return"]); key(XK["Left"], 18); key(XK["Down"], 6); key(XK["Return"])
time.sleep(0.5)
print("after drop 1:", board(app).description)
for drop in (2, 3):
    # Right leads into the column, Up to its top atom, one cell row above the oxygen's.
    key(XK["Right"]); key(XK["Up"]); key(XK["Return"]); key(XK["Left"], 18); key(XK["Down"], 6); key(XK["Return"])
    time.sleep(0.8)
    if drop == 3:
        key(XK["Return"])  # the completion message
        time.sleep(0.5)
    print("after drop %d:" % drop, board(app).description)
