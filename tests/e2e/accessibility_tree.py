# Reads the running program's accessibility tree through AT-SPI and works it
# as a screen-reader user would: every command icon of the main window is a
# push button with its French name, the panes and sliders carry their names and
# values, and the buttons' press actions run the commands.
import sys
import time

import pyatspi
from gi.repository import GLib

MAIN_WINDOW = "CORVELUNE (Version 1.2)"
PICTURE = sys.argv[1]  # "W x H pixels" of the picture on the clipboard

# Every icon of the main window, with the keys of its command.
ICONS = {
    "Effacer l'image source": "",
    "Rafraîchir": "",
    "Couper l'image source": "",
    "Copier l'image source": "",
    "Coller l'image source": "",
    "Imprimer l'image source": "Ctrl+Maj+P",
    "Ouvrir": "Ctrl+O",
    "Convertir": "Ctrl+Maj+C",
    "Enregistrer": "Ctrl+S",
    "Informer": "Ctrl+I",
    "Multiplier": "Ctrl+E",
    "Aide": "",
    "À propos": "",
    "Quitter": "Ctrl+Q",
    "Effacer l'image résultat": "",
    "Récupérer": "",
    "Couper l'image résultat": "",
    "Copier l'image résultat": "",
    "Coller l'image résultat": "",
    "Imprimer l'image résultat": "Ctrl+P",
}

failures = []

# What the program tells assistive technologies as its objects change, as
# (event, object name). Listening is also what makes the program send them.
told = []
DESCRIPTION_CHANGED = "object:property-change:accessible-description"


def listen():
    pyatspi.Registry.registerEventListener(lambda event: told.append((event.type, event.source.name)),
                                           DESCRIPTION_CHANGED)


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)
    return condition


def fresh(accessible):
    # Properties are read again from the program, not from the local cache.
    accessible.clearCache()
    return accessible


def descendants(root, role=None):
    found = []
    stack = [root]
    while stack:
        node = stack.pop()
        for child in node:
            if child is None:
                continue
            if role is None or child.getRole() == role:
                found.append(child)
            stack.append(child)
    return found


def wait_for(what, probe, seconds=10.0):
    deadline = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while True:
        while context.iteration(False):
            pass
        value = probe()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(0.05)


def program():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "CORVELUNE 1.2":
            return app
    return None


def top_window(name):
    app = program()
    if app is None:
        return None
    for window in app:
        if window is not None and window.name == name:
            return window
    return None


def named(root, role, name):
    for node in descendants(root, role):
        if node.name == name:
            return node
    return None


def press(node):
    del told[:]
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    check(names == ["Press"], "%s: actions %r" % (node.name, names))
    action.doAction(0)


def description_becomes(node, expected):
    # Read from the local cache, which only the program's events update: the
    # change must have been told, not merely be there when asked.
    changed = wait_for(expected, lambda: node.description == expected, 5.0)
    check((DESCRIPTION_CHANGED, node.name) in told,
          "%s: no description-change event" % node.name)
    return changed


frame = wait_for("main window", lambda: top_window(MAIN_WINDOW), 20.0)
if frame is None:
    print("FAIL: the main window is not in the accessibility tree")
    sys.exit(1)
check(frame.getRole() == pyatspi.ROLE_FRAME, "main window role %s" % frame.getRoleName())

# The icons: push buttons named after their commands, pressed by one action
# whose key binding is the command's shortcut.
buttons = {button.name: button for button in descendants(frame, pyatspi.ROLE_PUSH_BUTTON)}
check(sorted(buttons) == sorted(ICONS), "push buttons %r" % sorted(buttons))
for name, keys in ICONS.items():
    if name in buttons:
        action = buttons[name].queryAction()
        check(action.nActions == 1 and action.getName(0) == "Press", name + ": no press action")
        check(action.getKeyBinding(0) == keys, "%s: key binding %r" % (name, action.getKeyBinding(0)))

# The panes are images telling what they hold.
source = named(frame, pyatspi.ROLE_IMAGE, "Image source")
result = named(frame, pyatspi.ROLE_IMAGE, "Image résultat")
check(source is not None and result is not None, "the panes are not named images")

# The sliders carry their names, positions and value texts.
sliders = {slider.name: slider for slider in descendants(frame, pyatspi.ROLE_SLIDER)}
check(sorted(sliders) == ["Compression", "Impression"], "sliders %r" % sorted(sliders))
compression = sliders.get("Compression")
impression = sliders.get("Impression")
if None in (source, result, compression, impression) or failures:
    sys.exit(1)

for node in (source, result, compression, impression):
    fresh(node)
check(source.description == "vide" and result.description == "vide",
      "empty panes described %r, %r" % (source.description, result.description))
check(compression.queryValue().currentValue == 80 and compression.description == "80 %",
      "compression %r %r" % (compression.queryValue().currentValue, compression.description))
check(impression.queryValue().currentValue == 6 and impression.description == "6 copies",
      "impression %r %r" % (impression.queryValue().currentValue, impression.description))

# The program hears of the listener on its own time: a slider is moved until
# its description change comes in, then put back.
listen()
for attempt in range(20):
    del told[:]
    compression.queryValue().currentValue = 79 if attempt % 2 else 81
    if wait_for("listener", lambda: (DESCRIPTION_CHANGED, "Compression") in told, 0.5):
        break
del told[:]
compression.queryValue().currentValue = 80
check(description_becomes(compression, "80 %"), "compression put back: %r" % fresh(compression).description)

# Coller, then Convertir, pressed through AT-SPI: each pane says what it holds.
press(buttons["Coller l'image source"])
check(description_becomes(source, PICTURE), "source pane after Coller: %r" % fresh(source).description)
press(buttons["Convertir"])
check(description_becomes(result, PICTURE), "result pane after Convertir: %r" % fresh(result).description)

# Sliders moved through their values read the new texts, here and in the
# value labels; Rafraîchir pressed through AT-SPI puts both back.
del told[:]
compression.queryValue().currentValue = 35
impression.queryValue().currentValue = 1
check(description_becomes(compression, "35 %"), "compression moved: %r" % fresh(compression).description)
check(description_becomes(impression, "1 copie"), "impression moved: %r" % fresh(impression).description)
labels = lambda: sorted(fresh(label).name for label in descendants(frame, pyatspi.ROLE_LABEL))
check("35 %" in labels() and "1" in labels(), "value labels after the move: %r" % labels())

press(buttons["Rafraîchir"])
check(description_becomes(compression, "80 %"), "compression after Rafraîchir: %r" % fresh(compression).description)
check(description_becomes(impression, "6 copies"), "impression after Rafraîchir: %r" % fresh(impression).description)
check(fresh(compression).queryValue().currentValue == 80, "compression value after Rafraîchir")
check(fresh(impression).queryValue().currentValue == 6, "impression value after Rafraîchir")
check("80 %" in labels() and "6" in labels(), "value labels after Rafraîchir: %r" % labels())

# Quitter asks first, as a click does; its "Oui" button ends the program.
press(buttons["Quitter"])
dialog = wait_for("confirmation", lambda: top_window("Confirmation"), 10.0)
if check(dialog is not None, "Quitter showed no confirmation"):
    oui = named(dialog, pyatspi.ROLE_PUSH_BUTTON, "Oui")
    if check(oui is not None, "no Oui button in %r" % [b.name for b in descendants(dialog, pyatspi.ROLE_PUSH_BUTTON)]):
        oui.queryAction().doAction(0)

sys.exit(1 if failures else 0)
