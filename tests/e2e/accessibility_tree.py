# Reads the running program's accessibility tree through AT-SPI and works it
# as a screen-reader user would: every command icon of the main window is a
# push button with its French name, the panes and sliders carry their names and
# values, and the buttons' press actions run the commands.
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

MAIN_WINDOW = "CORVELUNE (Version 1.2)"
PICTURE = sys.argv[1]  # "W x H pixels" of the picture on the clipboard

# Every icon of the main window, with the keys of its command.
ICONS = {
    "Effacer l'image source": "Suppr",
    "Rafraîchir": "F5",
    "Couper l'image source": "Ctrl+X",
    "Copier l'image source": "Ctrl+C",
    "Coller l'image source": "Ctrl+V",
    "Imprimer l'image source": "Ctrl+Maj+P",
    "Ouvrir": "Ctrl+O",
    "Convertir": "Ctrl+Maj+C",
    "Enregistrer": "Ctrl+S",
    "Informer": "Ctrl+I",
    "Multiplier": "Ctrl+E",
    "Aide": "F1",
    "À propos": "Ctrl+Maj+A",
    "Quitter": "Ctrl+Q",
    "Effacer l'image résultat": "Suppr",
    "Récupérer": "Ctrl+R",
    "Couper l'image résultat": "Ctrl+X",
    "Copier l'image résultat": "Ctrl+C",
    "Coller l'image résultat": "Ctrl+V",
    "Imprimer l'image résultat": "Ctrl+P",
}

# What Tab reaches, in order, from Ouvrir where the focus starts: a whole round.
TAB_ROUND = ["Convertir", "Enregistrer", "Informer", "Multiplier", "Aide", "À propos", "Quitter",
             "Image résultat", "Effacer l'image résultat", "Récupérer", "Couper l'image résultat",
             "Copier l'image résultat", "Coller l'image résultat", "Imprimer l'image résultat",
             "Compression", "Impression", "contact@corvelune.example",
             "Effacer l'image source", "Rafraîchir", "Couper l'image source", "Copier l'image source",
             "Coller l'image source", "Imprimer l'image source", "Image source", "Ouvrir"]

failures = []

# What the program tells assistive technologies as its objects change, as
# (event, object name). Listening is also what makes the program send them.
told = []
focused = []
DESCRIPTION_CHANGED = "object:property-change:accessible-description"
FOCUSED = "object:state-changed:focused"


def heard(event):
    if event.type == FOCUSED:
        if event.detail1 == 1:
            focused.append(event.source.name)
    else:
        told.append((event.type, event.source.name))


def listen():
    pyatspi.Registry.registerEventListener(heard, DESCRIPTION_CHANGED, FOCUSED)


def press_keys(*names):
    # XTEST key presses into the program's window that has the keyboard.
    subprocess.run(["xdotool", "key", "--delay", "120"] + list(names), check=True, timeout=30)


def focus_window(title):
    subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % re.escape(title), "windowfocus", "--sync"],
                   check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10)


def check_window(window, what):
    # Everything a person can act on takes the focus; no two objects share a
    # name and a role while meaning different things (a link means its address).
    meanings = {}
    for node in descendants(window):
        role = node.getRole()
        acts = role in (pyatspi.ROLE_SLIDER, pyatspi.ROLE_LINK, pyatspi.ROLE_PUSH_BUTTON)
        try:
            acts = acts or node.queryAction().nActions > 0
        except NotImplementedError:
            pass
        if acts:
            check(node.getState().contains(pyatspi.STATE_FOCUSABLE),
                  "%s: %s %r cannot take the focus" % (what, node.getRoleName(), node.name))
        if node.name and role != pyatspi.ROLE_LABEL:
            meaning = node.description if role == pyatspi.ROLE_LINK else id(node)
            key = (role, node.name)
            if key in meanings and meanings[key] != meaning:
                check(False, "%s: two %s named %r" % (what, node.getRoleName(), node.name))
            meanings.setdefault(key, meaning)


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
check_window(frame, "main window")

# A round of Tab from Ouvrir: each object that takes the focus says so.
focus_window(MAIN_WINDOW)
wait_for("the window's own focus", lambda: False, 1.0)  # its focus on Ouvrir told first
del focused[:]
press_keys(*["Tab"] * len(TAB_ROUND))
wait_for("focus round", lambda: len(focused) >= len(TAB_ROUND), 10.0)
check(focused == TAB_ROUND, "focus events of a Tab round: %r" % focused)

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

# The about dialog: its two links take the focus; Esc closes it.
press(buttons["À propos"])
about = wait_for("about", lambda: top_window(" A propos"), 10.0)
if check(about is not None, "À propos showed no dialog"):
    check_window(about, "about")
    links = [node.name for node in descendants(about, pyatspi.ROLE_LINK)]
    check(sorted(links) == ["auteur@corvelune.example", "www.corvelune.example"], "about links %r" % links)
    focus_window(" A propos")
    press_keys("Escape")
    wait_for("about closed", lambda: top_window(" A propos") is None, 10.0)

# The help: a document of links, each pressed as a click; Fermer closes it.
press(buttons["Aide"])
help_window = wait_for("help", lambda: top_window("Aide de Corvelune"), 10.0)
if check(help_window is not None, "Aide showed no help window"):
    check_window(help_window, "help")
    documents = descendants(help_window, pyatspi.ROLE_DOCUMENT_FRAME)
    if check(len(documents) == 1, "help documents %r" % [d.getRoleName() for d in descendants(help_window)]):
        page = documents[0]
        links = [child for child in page if child is not None and child.getRole() == pyatspi.ROLE_LINK]
        check(len(links) > 10, "the index page has %d links" % len(links))
        target = [link for link in links if link.description == "informations.html"]
        if check(target, "no link to informations.html in %r" % [l.description for l in links]):
            action = target[0].queryAction()
            check(action.getName(0) == "Press", "a help link's action is %r" % action.getName(0))
            before = page.description
            action.doAction(0)
            check(wait_for("page followed", lambda: fresh(page).description != before, 10.0),
                  "pressing a help link left the page at %r" % before)
    fermer = named(help_window, pyatspi.ROLE_PUSH_BUTTON, "Fermer")
    if check(fermer is not None, "no Fermer button in the help"):
        fermer.queryAction().doAction(0)

# Quitter asks first, as a click does; its "Oui" button ends the program.
press(buttons["Quitter"])
dialog = wait_for("confirmation", lambda: top_window("Confirmation"), 10.0)
if check(dialog is not None, "Quitter showed no confirmation"):
    oui = named(dialog, pyatspi.ROLE_PUSH_BUTTON, "Oui")
    if check(oui is not None, "no Oui button in %r" % [b.name for b in descendants(dialog, pyatspi.ROLE_PUSH_BUTTON)]):
        oui.queryAction().doAction(0)

sys.exit(1 if failures else 0)
