#!/usr/bin/python3
"""The desktop through the accessibility bus, with the keyboard alone, as a screen reader's user
goes: sets the prints to a PDF folder in the settings, then opens each of the eight screens from
the Consultas menu on the demo database, answers its dialog field by field (every field named,
each box labelled), reads row 1's cells under their headings and the table's caption, moves down
and hears the focus move, opens the history's process location with Enter and the inactive
holders' commands with the Menu key, prints to PDF and closes the sheet. Run inside
dbus-run-session, with ferrovane's path as the argument."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

INPUT_ROLES = {
    pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_LIST,
    pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TABLE, pyatspi.ROLE_PASSWORD_TEXT,
}


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


FOCUS = {}


def pump():
    """Takes in the events the bus has sent."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def on_focus(event):
    if event.detail1 == 1:
        FOCUS["now"] = event.source


def focus_now():
    """What took the focus last, as a screen reader follows it: from the focus events."""
    pump()
    return FOCUS.get("now")


def wait_for(what, find, seconds=20):
    """Asks find() until it answers something; fails after seconds."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump()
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


def shown_table(node, but=()):
    """A list shown with rows, but those named in but."""
    for n in walk(node):
        if n.getRole() == pyatspi.ROLE_TABLE and n.getState().contains(pyatspi.STATE_SHOWING) \
                and n.name not in but and n.queryTable().nRows > 0:
            return n
    return None


def app():
    for a in pyatspi.Registry.getDesktop(0):
        if a is not None and a.name == "Ferrovane":
            return a
    return None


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


def heard_focus(grid, pressed, display, ignored_row, seconds=30, settle=1):
    """The rows (from 0) of the cells that took the focus while xdotool pressed keys, but
    ignored_row (the focus coming in late): listened to until settle seconds after the first
    row heard, or seconds at most, so that a loaded machine delays the answer, not fails it."""
    heard = []
    timers = []

    def stop():
        pyatspi.Registry.stop()
        return False

    def on_row_focus(event):
        if event.detail1 != 1 or event.source.getRole() != pyatspi.ROLE_TABLE_CELL:
            return
        row = grid.getRowAtIndex(event.source.getIndexInParent())
        if row == ignored_row:
            return
        if not heard:
            timers.append(GLib.timeout_add(settle * 1000, stop))
        heard.append(row)

    pyatspi.Registry.registerEventListener(on_row_focus, "object:state-changed:focused")
    if pressed:
        timers.append(GLib.timeout_add(300, lambda: subprocess.call(
            ["xdotool", "key", "--delay", "100"] + pressed,
            env=dict(os.environ, DISPLAY=display)) and False))
    timers.append(GLib.timeout_add(seconds * 1000, stop))
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(on_row_focus, "object:state-changed:focused")
    for timer in timers:
        context = GLib.MainContext.default()
        if context.find_source_by_id(timer):
            GLib.source_remove(timer)
    return heard


def keys(display, *pressed):
    subprocess.call(["xdotool", "key", "--delay", "150"] + list(pressed),
                    env=dict(os.environ, DISPLAY=display))


def type_text(display, text):
    subprocess.call(["xdotool", "type", "--delay", "40", text],
                    env=dict(os.environ, DISPLAY=display))


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def front_window():
    """The dialog or message box in front, else None."""
    a = app()
    for w in (a or []):
        if w is not None and w.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT) \
                and w.getState().contains(pyatspi.STATE_ACTIVE):
            return w
    return None


def said(window):
    """The texts a window shows (its labels), as a reader says them on opening it."""
    return [n.name for n in walk(window) if n.getRole() == pyatspi.ROLE_LABEL and n.name
            and showing(n)]


def next_field(display, leaving):
    """Tab to the next field; a date takes a Tab for each of its parts before it lets go."""
    left = focus_now()
    for _ in range(4):
        keys(display, "Tab")
        end = time.monotonic() + 1.5
        while time.monotonic() < end:
            if focus_now() != left:
                return focus_now()
            time.sleep(0.1)
    fail("the focus stays on %s" % leaving)


def fill_selection(window, display, wanted):
    """Goes through the dialog's fields with Tab, as a reader's user does, choosing by what is
    heard: the box's value until it is the type wanted, the unit searched by its acronym and
    then the first found, the first profile, a start date typed; the other dates as they come.
    Enter confirms."""
    heard = []
    field = wait_for("focus in %s" % window.name, focus_now, seconds=5)
    for _ in range(15):
        role = field.getRole()
        if role in (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_TREE_ITEM):
            field = field.parent  # a list says its current item
            role = field.getRole()
        heard.append("%s %r" % (field.getRoleName(), field.name))
        if role == pyatspi.ROLE_PUSH_BUTTON:
            break
        if role == pyatspi.ROLE_COMBO_BOX:
            for _ in range(60):
                if field.name == wanted["type"]:
                    break
                keys(display, "Down")
                pump()
            else:
                fail("no type %s in the box" % wanted["type"])
        elif role in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY) and field.name.startswith("Unidade"):
            type_text(display, wanted["unit"])
        elif role in (pyatspi.ROLE_LIST, pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE,
                      pyatspi.ROLE_TABLE):
            keys(display, "Home")
        elif role == pyatspi.ROLE_SPIN_BUTTON and field.name.endswith("a partir de"):
            type_text(display, wanted["since"])  # digits from the day on
        elif role == pyatspi.ROLE_RADIO_BUTTON and \
                not field.getState().contains(pyatspi.STATE_CHECKED):
            keys(display, "space")
        field = next_field(display, heard[-1])
    print("  fields, in Tab order: %s" % heard)
    keys(display, "Return")


# The eight screens, from the Consultas menu by their access keys, the inactive holders first:
# their row 1 gives the holder, unit and type that the other screens' dialogs are filled with.
SCREENS = [("i", "Inativos"), ("h", "Histórico"), ("r", "Matrícula"), ("u", "Agrupadas"),
           ("m", "por Responsável"), ("c", "Consulta de Responsabilidade"),
           ("e", "Responsáveis por"), ("t", "Tipo")]


def answer_dialogs(display, wanted, shown):
    """Answers the dialogs a screen opens before its list (one not among those shown): a
    selection dialog field by field, a prompt with the holder's registration; a message box fails
    the walk with what it says."""
    while True:
        found = wait_for("the list or a dialog",
                         lambda: front_window() or shown_table(app(), shown))
        if found.getRole() == pyatspi.ROLE_TABLE:
            return found
        if found.getRole() == pyatspi.ROLE_ALERT:
            fail("message box %r: %s" % (found.name, said(found)))
        check_names(found, "  dialog %r" % found.name)
        if any(n.getRole() in (pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_LIST, pyatspi.ROLE_RADIO_BUTTON)
               for n in walk(found)):
            fill_selection(found, display, wanted)
        else:
            type_text(display, wanted["registration"])
            keys(display, "Return")
        closed = found
        wait_for("dialog %r closed" % found.name, lambda: front_window() != closed, seconds=10)


def read_list(table):
    """Row 1's cells under their headings, as the reader says them; the table's caption."""
    grid = table.queryTable()
    if grid.nRows < 1 or grid.nColumns < 1:
        fail("table of %d rows and %d columns" % (grid.nRows, grid.nColumns))
    headings = [grid.getColumnDescription(c) for c in range(grid.nColumns)]
    row = [grid.getAccessibleAt(0, c).name for c in range(grid.nColumns)]
    header = grid.getColumnHeader(0)
    if header is None or header.name != headings[0] or not any(row):
        fail("row 1 reads %s under %s" % (row, headings))
    caption = grid.caption
    if caption is None or not caption.name:
        fail("the table %r has no caption" % table.name)
    print("  table %r: %d rows; caption %r" % (table.name, grid.nRows,
                                              caption.name.replace("\n", " / ")))
    print("  headings %s" % headings)
    print("  row 1: %s" % row)
    return grid, headings, row


def focus_frame(display):
    """The X focus to the frame, as a window manager gives it back when a dialog closes (the
    virtual display has none)."""
    subprocess.call(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Ferrovane",
                     "windowfocus", "--sync"], env=dict(os.environ, DISPLAY=display))


def focus_list(table, display):
    """Tab until the list has the focus, as a user coming from the dialog does, from sheet to
    sheet."""
    focus_frame(display)
    for _ in range(12):
        if table.getState().contains(pyatspi.STATE_FOCUSED):
            return
        keys(display, "Tab")
        time.sleep(0.2)
    fail("Tab never reached the list %r" % table.name)


def moved_down(grid, display):
    """Down moves the current row: the focus goes to a later row's first cell."""
    current = next((r for r in range(grid.nRows) if grid.isRowSelected(r)), 0)
    heard = heard_focus(grid, ["Down"], display, ignored_row=current)
    print("  rows that took the focus on Down: %s (from %d)" % (heard, current))
    if not heard or heard[0] <= current or not grid.isRowSelected(heard[0]):
        fail("Down was not heard as a later row taking the focus: %s" % heard)


def printed(display, folder):
    """Arquivo > Imprimir: a PDF in the folder of the settings, told in the status bar."""
    before = set(os.listdir(folder))
    focus_frame(display)
    keys(display, "alt+a", "i")
    written = wait_for("PDF written", lambda: {
        f for f in set(os.listdir(folder)) - before if f.endswith(".pdf") and f[0] != "."},
        seconds=30)
    told = wait_for("the status bar's PDF notice", lambda: find_named(
        app(), pyatspi.ROLE_LABEL, "PDF gravado"), seconds=10)
    print("  printed %s; status bar: %r" % (sorted(written), told.name))


def find_named(node, role, starting):
    for n in walk(node):
        try:
            if n.getRole() == role and n.name.startswith(starting) and showing(n):
                return n
        except Exception:
            continue
    return None


def main(program):
    work = tempfile.mkdtemp(prefix="ferrovane-atspi-")
    os.makedirs(work + "/home")
    os.makedirs(work + "/runtime", mode=0o700)
    pdfs = work + "/pdf"
    os.makedirs(pdfs)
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
        pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
        wait_for("the frame", lambda: find(app(), pyatspi.ROLE_MENU_BAR))
        focus_frame(display)

        # The settings, from the keyboard: every field named, each box labelled; the prints go
        # to a PDF folder, typed in its field reached with Tab.
        keys(display, "alt+o", "c")
        settings = wait_for("settings dialog", dialog("Configurações"))
        check_names(settings, "settings")
        keys(display, "ctrl+Tab")
        wait_for("the printing tab", lambda: find(settings, pyatspi.ROLE_TEXT, "Pasta de PDF")
                 and showing(find(settings, pyatspi.ROLE_TEXT, "Pasta de PDF")))
        check_names(settings, "settings, Impressão")
        for _ in range(20):
            field = focus_now()
            if field is not None and field.name == "Pasta de PDF":
                break
            keys(display, "Tab")
            time.sleep(0.2)
        else:
            fail("Tab never reached the PDF folder")
        keys(display, "ctrl+a")
        type_text(display, pdfs)
        keys(display, "Return")
        wait_for("settings closed", lambda: not dialog("Configurações")())
        focus_frame(display)

        wanted = {}
        shown = set()  # the lists of the sheets opened before, which stay open
        for key, screen in SCREENS:
            print("%s (Alt+C, %s):" % (screen, key))
            focus_frame(display)
            keys(display, "alt+c", key)
            table = answer_dialogs(display, wanted, shown)
            grid, headings, row = read_list(table)
            if not wanted:  # the inactive holders: the holder, unit and type of row 1
                if headings[:2] != ["Matrícula", "Responsável"] or not all(row[:4]):
                    fail("row 1 reads %s under %s" % (row, headings))
                header = grid.getColumnHeader(1)
                if header is None or header.name != headings[1]:
                    fail("column 2's header cell is %r" % (header and header.name))
                wanted = {"registration": row[0], "unit": row[2].split(" - ")[0],
                          "type": row[3], "since": "01011990"}
            focus_list(table, display)
            if grid.nRows > 1:
                moved_down(grid, display)
            if key == "i":
                # The Menu key opens the sheet's commands: a menu the tree reaches, named.
                keys(display, "Menu")
                commands = wait_for("sheet's commands in the tree", lambda: next(
                    (c for c in app() if c is not None and c.getRole() == pyatspi.ROLE_POPUP_MENU
                     and showing(c)), None), seconds=10)
                entries = [c.name for c in commands if c is not None]
                print("  %s: %s" % (commands.name, entries))
                if not entries or not all(entries) or commands.name != "Comandos da janela":
                    fail("the sheet's commands read %r: %s" % (commands.name, entries))
                keys(display, "Escape")
                wait_for("sheet's commands closed", lambda: not any(
                    c is not None and c.getRole() == pyatspi.ROLE_POPUP_MENU for c in app()),
                         seconds=10)
            if key == "h":
                # Enter on a row: where its process is, every part of it read.
                keys(display, "Return")
                where = wait_for("the process location", dialog("Localização Atual do Processo"))
                check_names(where, "  process location")
                print("  says: %s" % said(where))
                keys(display, "Escape")
                wait_for("process location closed",
                         lambda: not dialog("Localização Atual do Processo")())
            printed(display, pdfs)
            shown.add(table.name)
        print("PASS")
    finally:
        for process in reversed(started):
            process.terminate()
            process.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main(sys.argv[1])
