# Commands of the running program pressed through AT-SPI, which needs no
# place on the screen (a Wayland client has none), file names typed with
# xdotool into the dialog that has the focus:
#   commands_journey.py files PICTURE DESCRIPTION SAVED
#     Ouvrir PICTURE (the source pane then says DESCRIPTION), Convertir,
#     Enregistrer into SAVED;
#   commands_journey.py clipboard DESCRIPTION CLIP_READ CLIP_WRITE PASTED_DESCRIPTION
#     Copier of the source (CLIP_READ, a bash command, writes the clipboard's
#     picture out: it must have DESCRIPTION's size), then CLIP_WRITE (bash too) puts
#     another picture there and Coller shows it;
#   commands_journey.py close
#     the main window has no Agrandir or Réduire button; its Fermer is
#     pressed.
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib



def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def descendants(root, role):
    found, stack = [], [root]
    while stack:
        node = stack.pop()
        for child in node:
            if child is not None:
                if child.getRole() == role:
                    found.append(child)
                stack.append(child)
    return found


def wait_for(what, probe, seconds=20.0):
    deadline = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < deadline:
        while context.iteration(False):
            pass
        value = probe()
        if value:
            return value
        time.sleep(0.1)
    fail("no " + what)


def windows():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "CORVELUNE 1.2":
            return [window for window in app if window is not None]
    return []


def window(name):
    return next((w for w in windows() if w.name == name), None)


def button(root, name):
    return next((b for b in descendants(root, pyatspi.ROLE_PUSH_BUTTON) if b.name == name), None)


def press(root, name):
    node = wait_for("button " + name, lambda: button(root, name))
    node.queryAction().doAction(0)


def pane_says(frame, name, expected):
    def probe():
        for image in descendants(frame, pyatspi.ROLE_IMAGE):
            image.clearCache()
            if image.name == name and image.description == expected:
                return True
        return False
    wait_for("%s saying %s" % (name, expected), probe)


def type_into_dialog(path):
    wait_for("file dialog", lambda: any(w.getRole() == pyatspi.ROLE_DIALOG for w in windows()))
    time.sleep(0.8)
    for command in (["mousemove", "200", "200"], ["key", "ctrl+a"], ["type", "--delay", "10", path],
                    ["key", "Return"]):
        subprocess.run(["xdotool"] + command, check=True)


frame = wait_for("main window", lambda: window("CORVELUNE (Version 1.2)"))
if sys.argv[1] == "files":
    picture, description, saved = sys.argv[2:5]
    press(frame, "Ouvrir")
    type_into_dialog(picture)
    pane_says(frame, "Image source", description)
    press(frame, "Convertir")
    pane_says(frame, "Image résultat", description)
    press(frame, "Enregistrer")
    type_into_dialog(saved)
    wait_for("saved file", lambda: os.path.exists(saved) and os.path.getsize(saved) > 0)
    time.sleep(0.5)
    print("PASS: Ouvrir, Convertir, Enregistrer")
elif sys.argv[1] == "close":
    for absent in ("Agrandir", "Réduire", "Maximiser", "Minimiser"):
        if button(frame, absent) is not None:
            fail("the main window has a button " + absent)
    press(frame, "Fermer")
    print("PASS: Fermer")
else:
    description, clip_read, clip_write, pasted_description = sys.argv[2:6]
    press(frame, "Copier l'image source")
    time.sleep(0.5)
    copied = subprocess.run(["bash", "-c", clip_read], capture_output=True)
    size = subprocess.run(["identify", "-format", "%w x %h pixels", "-"], input=copied.stdout, capture_output=True)
    if size.stdout.decode() != description:
        fail("the clipboard after Copier holds %r (%s)" % (size.stdout.decode(), copied.stderr.decode()))
    subprocess.run(["bash", "-c", clip_write], check=True)
    time.sleep(0.5)
    press(frame, "Coller l'image source")
    pane_says(frame, "Image source", pasted_description)
    print("PASS: Copier, Coller")
