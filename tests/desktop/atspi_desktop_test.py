#!/usr/bin/python3
"""The desktop through the accessibility bus, as a screen reader reads it: opens the inactive
holders on the demo database, finds the list as a table, reads the first row's cells, moves down
with the keyboard and hears the focus move; then checks that every input of the history
screen's selection dialog and of the settings has a name. Run inside dbus-run-session, with
ferrovane's path as the argument."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import Atspi, GLib

INPUT_ROLES = {
    pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_LIST,
    pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TABLE, pyatspi.ROLE_PASSWORD_TEXT,
}


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def wait_for(what, find, seconds=20):
    """Asks find() until it answers something; fails after seconds."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = find()
        if found:
            return found
        time.sleep(0.2)
    fail("no " + what)


def walk(node, skip_tables=True):
    yield node
    if skip_tables and node.getRole() == pyatspi.ROLE_TABLE:
        return
    for child in node:
        if child is not None:
            yield from walk(child, skip_tables)


def find(node, role, name=None):
    for n in walk(node):
        try:
            if n.getRole() == role and (name is None or n.name == name):
                return n
        except Exception:
            continue
    return None


def shown_table(node):
    for n in walk(node):
        if n.getRole() == pyatspi.ROLE_TABLE and n.getState().contains(pyatspi.STATE_SHOWING) \
                and n.queryTable().nRows > 0:
            return n
    return None


def app():
    for a in pyatspi.Registry.getDesktop(0):
        if a is not None and a.name == "Ferrovane":
            return a
    return None


def press_modal(item):
    """Presses an entry that opens a modal dialog: the press answers once the dialog closes."""
    Atspi.set_timeout(500, 15000)
    try:
        press(item)
    except GLib.GError:
        pass
    Atspi.set_timeout(-1, -1)


def press(item):
    action = item.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("press", "click", "toggle"):
            action.doAction(i)
            return
    action.doAction(0)


def unnamed_inputs(window):
    out = []
    for n in walk(window):
        if n.getRole() in INPUT_ROLES and n.getState().contains(pyatspi.STATE_SHOWING) \
                and not n.name.strip():
            out.append(n.getRoleName())
    return out


def box_labels(window):
    """Each combo box shown as (its label, its value): the label is the text of the object it is
    labelled by, which a screen reader says before the box's name, on Linux its value."""
    out = []
    for n in walk(window):
        if n.getRole() != pyatspi.ROLE_COMBO_BOX or not n.getState().contains(
                pyatspi.STATE_SHOWING):
            continue
        labels = [r.getTarget(i).name for r in n.getRelationSet()
                  if r.getRelationType() == pyatspi.RELATION_LABELLED_BY
                  for i in range(r.getNTargets())]
        out.append((" ".join(labels).strip(), n.name))
    return out


def check_names(window, what):
    """Every input shown has a name and every combo box a label; prints them."""
    unnamed = unnamed_inputs(window)
    if unnamed:
        fail("%s: inputs without a name: %s" % (what, unnamed))
    boxes = box_labels(window)
    if not all(label for label, _ in boxes):
        fail("%s: combo boxes without a label: %s" % (what, boxes))
    print("%s: %s; boxes %s" % (what, sorted(
        n.name for n in walk(window) if n.getRole() in INPUT_ROLES), boxes))


def dialog(title):
    def look():
        a = app()
        return a and find(a, pyatspi.ROLE_DIALOG, title)
    return look


def menu_entry(menu, entry):
    a = app()
    bar = find(a, pyatspi.ROLE_MENU_BAR)
    top = next(m for m in bar if m is not None and m.name == menu)
    for n in walk(top):
        if n.getRole() == pyatspi.ROLE_MENU_ITEM and entry in n.name:
            return n
    fail("no entry %s in %s: %s" % (entry, menu, [n.name for n in walk(top)]))


def heard_focus(grid, keys, display, ignored_row, seconds=30, settle=1):
    """The rows (from 0) of the cells that took the focus while xdotool pressed keys, but
    ignored_row (the focus coming in late): listened to until settle seconds after the first
    row heard, or seconds at most, so that a loaded machine delays the answer, not fails it."""
    heard = []

    def on_focus(event):
        if event.detail1 != 1 or event.source.getRole() != pyatspi.ROLE_TABLE_CELL:
            return
        row = grid.getRowAtIndex(event.source.getIndexInParent())
        if row == ignored_row:
            return
        if not heard:
            GLib.timeout_add(settle * 1000, lambda: pyatspi.Registry.stop() or False)
        heard.append(row)

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    if keys:
        GLib.timeout_add(300, lambda: subprocess.call(
            ["xdotool", "key", "--delay", "100"] + keys,
            env=dict(os.environ, DISPLAY=display)) and False)
    GLib.timeout_add(seconds * 1000, lambda: pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")
    return heard


def main(program):
    work = tempfile.mkdtemp(prefix="ferrovane-atspi-")
    os.makedirs(work + "/home")
    os.makedirs(work + "/runtime", mode=0o700)
    number = 90
    while os.path.exists("/tmp/.X%d-lock" % number):
        number += 1
    display = ":%d" % number
    started = []
    try:
        started.append(subprocess.Popen(["Xvfb", display, "-screen", "0", "1600x1000x24",
                                         "-nolisten", "tcp"], stderr=subprocess.DEVNULL))
        wait_for("display", lambda: subprocess.call(["xdpyinfo", "-display", display],
                                                     stdout=subprocess.DEVNULL,
                                                     stderr=subprocess.DEVNULL) == 0)
        env = dict(os.environ, DISPLAY=display, HOME=work + "/home",
                   XDG_RUNTIME_DIR=work + "/runtime", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        env.pop("QT_QPA_PLATFORM", None)
        log = open(work + "/program.log", "w")
        started.append(subprocess.Popen([program], env=env, stdout=log, stderr=log))
        wait_for("Ferrovane on the accessibility bus", app)

        # The inactive holders, from the Consultas menu.
        press(menu_entry("Consultas", "Inativos"))
        table = wait_for("list table", lambda: shown_table(app()))
        grid = table.queryTable()
        if grid.nRows < 2 or grid.nColumns < 5:
            fail("table of %d rows and %d columns" % (grid.nRows, grid.nColumns))
        row = [grid.getAccessibleAt(0, c).name for c in range(grid.nColumns)]
        headings = [grid.getColumnDescription(c) for c in range(grid.nColumns)]
        print("table: %d rows; headings %s" % (grid.nRows, headings))
        print("row 1: %s" % row)
        if headings[:2] != ["Matrícula", "Responsável"] or not all(row[:2]):
            fail("row 1 reads %s under %s" % (row, headings))
        header = grid.getColumnHeader(1)
        if header is None or header.name != headings[1]:
            fail("column 2's header cell is %r" % (header and header.name))
        second = grid.getAccessibleAt(1, 1).name

        # Down moves the current row: the focus goes to row 2's first cell.
        subprocess.call(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Ferrovane",
                         "windowfocus", "--sync"], env=dict(os.environ, DISPLAY=display))
        table.queryComponent().grabFocus()
        wait_for("focus in the list",
                 lambda: table.getState().contains(pyatspi.STATE_FOCUSED), seconds=5)
        heard = heard_focus(grid, ["Down"], display, ignored_row=0)
        print("rows that took the focus on Down: %s" % heard)
        if heard != [1]:
            fail("Down was not heard as row 2 taking the focus: %s" % heard)
        if not grid.isRowSelected(1):
            fail("row 2 is not selected after Down")
        print("row 2: %s" % second)

        # The Menu key opens the sheet's commands: a menu the tree reaches, its entries named.
        subprocess.call(["xdotool", "key", "Menu"], env=dict(os.environ, DISPLAY=display))
        commands = wait_for("sheet's commands in the tree", lambda: next(
            (c for c in app() if c is not None and c.getRole() == pyatspi.ROLE_POPUP_MENU
             and c.getState().contains(pyatspi.STATE_SHOWING)), None), seconds=10)
        entries = [c.name for c in commands if c is not None]
        print("%s: %s" % (commands.name, entries))
        if not entries or not all(entries) or commands.name != "Comandos da janela":
            fail("the sheet's commands read %r: %s" % (commands.name, entries))
        subprocess.call(["xdotool", "key", "Escape"], env=dict(os.environ, DISPLAY=display))
        wait_for("sheet's commands closed", lambda: not any(
            c is not None and c.getRole() == pyatspi.ROLE_POPUP_MENU for c in app()), seconds=10)

        # The history screen's selection dialog.
        press_modal(menu_entry("Consultas", "Histórico"))
        selection = wait_for("selection dialog",
                             dialog("Consulta de Histórico de Responsabilidade"))
        check_names(selection, "selection dialog")
        if [label for label, _ in box_labels(selection)] != ["Responsabilidade:"]:
            fail("the type box reads %s" % box_labels(selection))
        press(find(selection, pyatspi.ROLE_PUSH_BUTTON, "Cancelar"))
        wait_for("selection dialog closed",
                 lambda: not dialog("Consulta de Histórico de Responsabilidade")())

        # The settings.
        press_modal(menu_entry("Opções", "Configura"))
        settings = wait_for("settings dialog", dialog("Configurações"))
        check_names(settings, "settings")
        press(find(settings, pyatspi.ROLE_PUSH_BUTTON, "Cancelar"))
        print("PASS")
    finally:
        for process in reversed(started):
            process.terminate()
            process.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main(sys.argv[1])
