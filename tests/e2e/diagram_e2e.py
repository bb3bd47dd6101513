#!/usr/bin/env python3
"""End to end, as a person would: start the viewer on a private X server and its demo data
source, open "&Nueva Realación" from the keyboard, pick a table by typing its first letters,
check the diagram, activate and drag its windows with the mouse, and check, in the viewer's own
state and on screenshots, that the lines follow; close the central window and leave through
"&Salir".

Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing)."""

import argparse
import datetime
import json
import os
import subprocess
import sys
import tempfile
import traceback

sys.dont_write_bytecode = True  # nothing written into the source tree

from dictionary import Dictionary
from screenimage import Rect, SegmentSample
from viewerprocess import ViewerProcess
from xsession import XServer, missing_tools, wait_for

SKIPPED = 77
MONTHS = ("Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec")
# How many samples along a segment make a fair verdict on it.
MIN_SAMPLES = 8
DRAWN = 0.9      # at least this share of a drawn segment's samples are dark
ERASED = 0.1     # at most this share of an erased segment's samples are dark


def short_date(day):
    """The date as the viewer prints it under the C locale (Qt's "d MMM yyyy")."""
    return f"{day.day} {MONTHS[day.month - 1]} {day.year}"


def table_windows(state):
    return [w for w in state["windows"] if w["name"] in ("frmOrigen", "frmIni")]


def central_window(state):
    found = [w for w in state["windows"] if w["name"] == "frmOrigen"]
    return found[0] if found else None


def related_window(state, k):
    found = [w for w in state["windows"] if w["name"] == "frmIni" and w["tag"] == str(k)]
    return found[0] if found else None


def lines(state):
    return state["container"]["lines"]


def highlighted(state):
    return [line["index"] for line in lines(state)[:state["lastLineIndex"] + 1]
            if line["borderWidth"] == 2]


def client_corner_twips(state, window):
    """The client area's corner relative to the workspace, in twips: what a move reports."""
    workspace = state["workspace"]
    return ((window["client"]["x"] - workspace["x"]) * state["twipsPerPixelX"],
            (window["client"]["y"] - workspace["y"]) * state["twipsPerPixelY"])


def segment_on_screen(state, index):
    """Line `index` in screen pixels."""
    origin = state["container"]["lineOrigin"]
    tx, ty = state["twipsPerPixelX"], state["twipsPerPixelY"]
    line = lines(state)[index]
    return ((origin["x"] + line["x1"] / tx, origin["y"] + line["y1"] / ty),
            (origin["x"] + line["x2"] / tx, origin["y"] + line["y2"] / ty))


def visible_indices(state):
    return [line["index"] for line in lines(state) if line["visible"]]


def title_point(window, across=0.4):
    """A point on the window's title bar, clear of its icon and its close button."""
    bar = window["titleBar"]
    return (bar["x"] + round(bar["width"] * across), bar["y"] + bar["height"] // 2)


def close_button_point(window):
    bar = window["titleBar"]
    return (bar["x"] + bar["width"] - bar["height"] // 2 - 2, bar["y"] + bar["height"] // 2)


def obstacles(*states):
    """The table windows of every state given: no line shows where they lie."""
    return [Rect.of(w["frame"]) for state in states for w in table_windows(state)]


class Scenario:
    def __init__(self, options, xserver, viewer, dictionary):
        self.options = options
        self.x = xserver
        self.viewer = viewer
        self.dictionary = dictionary
        self.table = options.table
        self.relations = dictionary.relations(self.table)
        self.main_window = None
        self.shots = 0

    def check(self, condition, message):
        if not condition:
            raise AssertionError(message)

    def screenshot(self, label):
        """A screenshot, also saved among the artifacts for whoever reads a failure."""
        self.shots += 1
        return self.x.screenshot(
            os.path.join(self.options.artifacts, f"{self.shots:02d}-{label}.png"))

    def step(self, text):
        print(f"-- {text}", flush=True)

    # The steps, in the order a person takes them.

    def start(self):
        self.step("start and check the dated title")
        found = wait_for(lambda: self.x.windows_named(r"^Enlazures v\. 1\.2"), 20,
                         "the main window")
        self.main_window = found[0]
        title = self.x.window_name(self.main_window)
        after = datetime.date.today()
        expected = {"Enlazures v. 1.2       " + short_date(day)
                    for day in (self.viewer.started_on, after)}
        self.check(title in expected, f"title {title!r}, expected one of {sorted(expected)!r}")
        state = self.viewer.state()
        self.check(not table_windows(state), "a diagram is open at start-up")
        self.check(state["status"] == "", f"status text at start-up: {state['status']!r}")

    def open_file_menu(self):
        """Alt+A on the main window; returns once the menu's pop-up is on screen."""
        def shown():
            return len(self.x.windows_of_class("enlazures"))

        self.x.focus(self.main_window)
        before = shown()
        self.x.keys("alt+a")
        wait_for(lambda: shown() > before, 10, 'the "&Archivo" menu')

    def open_picker(self):
        self.step('open "&Nueva Realación" with Alt+A, N')
        self.open_file_menu()
        self.x.keys("n")
        return wait_for(lambda: self.x.windows_named("^Nueva Tabla$"), 10, "the table picker")[0]

    def choose_table(self, picker):
        prefix = self.dictionary.typing_prefix(self.table)
        self.step(f"choose {self.table} by typing {prefix!r} and accept")
        self.x.focus(picker)
        # The focus starts on "Aceptar"; the list comes after "Cancelar".
        self.x.keys("Tab", "Tab")
        self.x.type_text(prefix)
        self.x.keys("shift+Tab", "shift+Tab", "Return")

    def check_diagram(self):
        count = len(self.relations)
        self.step(f"check the diagram of {self.table}: {count} relations")
        state = self.viewer.wait_for_state(
            lambda s: s["container"]["loaded"] and s["lastLineIndex"] == count
            and len(table_windows(s)) == count + 1 and s["status"] != "",
            20, "the diagram")
        self.check(not self.x.windows_named("^Nueva Tabla$"), "the picker is still open")
        self.check(state["selectedTable"] == self.table,
                   f"chosen table {state['selectedTable']!r}, expected {self.table!r}")
        central = central_window(state)
        self.check(central and central["caption"] == self.table,
                   f"central window {central and central['caption']!r}")
        for k, row in enumerate(self.relations, start=1):
            window = related_window(state, k)
            self.check(window is not None, f"no related window tagged {k}")
            self.check(window["caption"] == row["cod_fild"],
                       f"window {k} is {window['caption']!r}, expected {row['cod_fild']!r}")
        self.check(visible_indices(state) == list(range(1, count + 1)),
                   f"visible lines {visible_indices(state)}")
        self.check(state["container"]["caption"] == f"{self.table}  {count} Enlazures en pantalla",
                   f"container caption {state['container']['caption']!r}")
        # The container gives the focus to the first related window at the end of the build.
        self.check(highlighted(state) == [1], f"highlighted lines {highlighted(state)}")
        expected = self.dictionary.status_text(self.table, self.relations[0]["cod_fild"])
        self.check(state["status"] == expected,
                   f"status text {state['status']!r}, expected {expected!r}")
        for k in range(1, count + 1):
            line = lines(state)[k]
            window = related_window(state, k)
            ends = {(window["left"], window["top"]), client_corner_twips(state, window)}
            self.check((line["x1"], line["y1"]) in ends,
                       f"line {k} starts at {(line['x1'], line['y1'])}, off window {k} {ends}")
            fan = (central["left"], central["top"] - 300 + 40 * k)
            self.check((line["x2"], line["y2"]) == fan,
                       f"line {k} ends at {(line['x2'], line['y2'])}, expected {fan}")
        self.check_lines_drawn(state, self.screenshot("diagram"))
        return state

    def check_lines_drawn(self, state, image):
        area = Rect.of(state["container"]["lineOrigin"])
        for k in visible_indices(state):
            sample = SegmentSample(segment_on_screen(state, k), area, obstacles(state), [])
            if len(sample.points) < MIN_SAMPLES:
                continue  # the line runs under the windows
            fraction = sample.dark_fraction(image)
            self.check(fraction >= DRAWN, f"line {k} is not drawn: {fraction:.0%} of "
                                          f"{len(sample.points)} samples dark")

    def activate_related(self, state, k):
        related = self.relations[k - 1]["cod_fild"]
        self.step(f"activate related window {k} ({related}) with a click")
        self.x.click(*title_point(related_window(state, k)))
        expected = self.dictionary.status_text(self.table, related)
        state = self.viewer.wait_for_state(lambda s: s["status"] == expected, 10,
                                           f"the status text {expected!r}")
        self.check(highlighted(state) == [k], f"highlighted lines {highlighted(state)}")
        self.check(related_window(state, k)["active"], f"window {k} is not the active one")
        count = len(self.relations)
        self.check(state["container"]["caption"] == f"{self.table}  {count} Enlazures en pantalla",
                   f"container caption {state['container']['caption']!r}")
        return state

    def drag(self, state, window, offset, label):
        """Drags `window` by its title bar; returns the state and screenshots before and after."""
        before_image = self.screenshot(f"before-{label}")
        # Away from where a click may just have activated the window: two presses at one
        # place in quick succession are a double click, which opens the window's own diagram.
        start = title_point(window, across=0.2)
        end = (start[0] + offset[0], start[1] + offset[1])
        frame = (window["frame"]["x"], window["frame"]["y"])

        def find(s):
            return next(w for w in s["windows"] if w["name"] == window["name"]
                        and w["tag"] == window["tag"])

        def at(s):
            return (find(s)["frame"]["x"], find(s)["frame"]["y"])

        def followed(point):
            # The window keeps the same place under the pointer as it is dragged.
            expected = (frame[0] + point[0] - start[0], frame[1] + point[1] - start[1])
            self.viewer.wait_for_state(lambda s: at(s) == expected, 10,
                                       f"{window['caption']} dragged to {expected}")

        self.x.drag(start, end, settled=followed)
        moved = (frame[0] + offset[0], frame[1] + offset[1])
        after = self.viewer.wait_for_state(lambda s: at(s) == moved, 10,
                                           f"{window['caption']} moved to {moved}")
        return after, before_image, self.screenshot(f"after-{label}")

    def check_line_followed(self, before, after, before_image, after_image, k):
        """Line k left its old place on screen and shows at its new one; and, as a check of
        the check itself, the screenshot taken before the drag shows it at the old place."""
        old, new = segment_on_screen(before, k), segment_on_screen(after, k)
        others = [segment_on_screen(s, i) for s in (before, after) for i in visible_indices(s)
                  if i != k]
        area = Rect.of(after["container"]["lineOrigin"])
        windows = obstacles(before, after)
        old_sample = SegmentSample(old, area, windows, others + [new])
        new_sample = SegmentSample(new, area, windows, others + [old])
        for name, sample in (("old", old_sample), ("new", new_sample)):
            self.check(len(sample.points) >= MIN_SAMPLES,
                       f"line {k}: too little of its {name} place is in view to judge "
                       f"({len(sample.points)} samples)")
        verdicts = (
            (after_image, new_sample, DRAWN, "is not drawn at its new place"),
            (after_image, old_sample, ERASED, "stayed behind at its old place"),
            (before_image, old_sample, DRAWN, "was not seen at its old place before the drag"),
            (before_image, new_sample, ERASED, "was seen at its new place before the drag"),
        )
        faults = []
        for image, sample, bound, fault in verdicts:
            fraction = sample.dark_fraction(image)
            if not (fraction >= bound if bound == DRAWN else fraction <= bound):
                faults.append(f"line {k} {fault}: {fraction:.0%} of {len(sample.points)} "
                              "samples dark")
        self.check(not faults, "; ".join(faults))

    def drag_related(self, state, k):
        self.step(f"drag related window {k} and check that its line follows")
        window = related_window(state, k)
        after, before_image, after_image = self.drag(state, window, (260, 70), f"related-{k}")
        moved = related_window(after, k)
        corner = client_corner_twips(after, moved)
        line = lines(after)[k]
        self.check((line["x1"], line["y1"]) == corner,
                   f"line {k} starts at {(line['x1'], line['y1'])}, the window's corner is "
                   f"{corner}")
        for i in visible_indices(after):
            if i != k:
                self.check(lines(after)[i] == lines(state)[i], f"line {i} moved too")
        self.check_line_followed(state, after, before_image, after_image, k)
        return after

    def drag_central(self, state):
        self.step("drag the central window and check that every line follows")
        window = central_window(state)
        after, before_image, after_image = self.drag(state, window, (-230, 90), "central")
        left, top = client_corner_twips(after, central_window(after))
        for i in range(0, after["lastLineIndex"] + 1):
            line = lines(after)[i]
            expected = (left, top - 300 + 40 * (i + 1))
            self.check((line["x2"], line["y2"]) == expected,
                       f"line {i} ends at {(line['x2'], line['y2'])}, expected {expected}")
            self.check((line["x1"], line["y1"]) == (lines(state)[i]["x1"], lines(state)[i]["y1"]),
                       f"the related end of line {i} moved")
        for k in visible_indices(after):
            self.check_line_followed(state, after, before_image, after_image, k)
        return after

    def walk_path(self, first):
        """Two tables to walk through from `first` in the view of the tables that point here:
        one that points at `first`, and one that points at it, each pointed at in turn."""
        def onward(table):
            return [other for other in self.dictionary.incoming(table)
                    if other != table and self.dictionary.incoming(other)]

        for second in onward(first):
            for third in onward(second):
                return second, third
        raise AssertionError(f"no walk of three tables starts at {first}")

    def window_of(self, state, table):
        return next(w for w in table_windows(state) if w["name"] == "frmIni"
                    and w["caption"] == table)

    def wait_for_diagram(self, table, incoming, what):
        if incoming:
            expected = self.dictionary.incoming(table)
        else:
            expected = [row["cod_fild"] for row in self.dictionary.relations(table)]
        caption = f"{table}  {len(expected)} Enlazures en pantalla" + (
            " (entrantes)" if incoming else "")

        def shown(s):
            central = central_window(s)
            return (central is not None and central["caption"] == table
                    and s["container"]["caption"] == caption
                    and [related_window(s, k) and related_window(s, k)["caption"]
                         for k in range(1, len(expected) + 1)] == expected
                    and s["lastLineIndex"] == len(expected))

        return self.viewer.wait_for_state(shown, 20, what)

    def walk(self, state):
        """Shows the tables that point at the table (Ctrl+E), walks on to one of them with a
        double click and on again with Enter, comes back with Alt+Left twice, and shows the
        table's own relations again (Ctrl+E)."""
        first = self.table
        second, third = self.walk_path(first)
        self.step(f"Ctrl+E: the tables that point at {first}")
        self.x.keys("ctrl+e")
        state = self.wait_for_diagram(first, True, f"the incoming view of {first}")
        self.screenshot(f"incoming-{first}")

        window = self.window_of(state, second)
        self.step(f"double-click the title of {second} to open its diagram")
        self.x.double_click(*title_point(window))
        state = self.wait_for_diagram(second, True, f"the incoming view of {second}")

        window = self.window_of(state, third)
        self.step(f"activate {third} with a click and press Enter to open its diagram")
        if not window["active"]:
            self.x.click(*title_point(window))
            state = self.viewer.wait_for_state(
                lambda s: any(w["caption"] == third and w["active"] for w in table_windows(s)),
                10, f"{third} to be active")
        self.x.keys("Return")
        self.wait_for_diagram(third, True, f"the incoming view of {third}")

        for table in (second, first):
            self.step(f"Alt+Left: back to {table}")
            self.x.keys("alt+Left")
            state = self.wait_for_diagram(table, True, f"the incoming view of {table} again")
        self.step(f"Ctrl+E: the relations of {first} itself again")
        self.x.keys("ctrl+e")
        state = self.wait_for_diagram(first, False, f"the diagram of {first} again")
        self.check_lines_drawn(state, self.screenshot("walked-back"))
        return state

    def close_central(self, state):
        self.step("close the central window: every related window closes with it")
        # A person's first click on a window that is not active only activates it.
        if not central_window(state)["active"]:
            self.x.click(*title_point(central_window(state)))
            state = self.viewer.wait_for_state(lambda s: central_window(s)["active"], 10,
                                               "the central window to be active")
        self.x.click(*close_button_point(central_window(state)))
        after = self.viewer.wait_for_state(lambda s: not table_windows(s), 10,
                                           "the diagram's windows to close")
        self.check(after["container"]["loaded"], "the container closed too")
        self.check(not visible_indices(after), f"lines still visible: {visible_indices(after)}")
        self.check(not any(slot["loaded"] for slot in after["container"]["relatedWindows"]),
                   "a related window is still loaded")
        image = self.screenshot("closed")
        area = Rect.of(after["container"]["lineOrigin"])
        for k in visible_indices(state):
            sample = SegmentSample(segment_on_screen(state, k), area, [], [])
            fraction = sample.dark_fraction(image)
            self.check(fraction <= ERASED, f"line {k} stayed on screen after closing: "
                                           f"{fraction:.0%} of {len(sample.points)} samples dark")

    def leave(self):
        self.step('leave through "&Salir" (Alt+A, S)')
        self.open_file_menu()
        self.x.keys("s")
        status = self.viewer.wait_for_exit(timeout=15)
        self.check(status == 0, f"the viewer ended with status {status}")

    def run(self):
        self.start()
        self.choose_table(self.open_picker())
        state = self.check_diagram()
        k = min(3, len(self.relations))
        state = self.activate_related(state, k)
        state = self.drag_related(state, k)
        state = self.drag_central(state)
        state = self.walk(state)
        self.close_central(state)
        self.leave()
        self.check(self.viewer.messages() == [],
                   f"message boxes were shown: {self.viewer.messages()}")


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    which = parser.add_mutually_exclusive_group(required=True)
    which.add_argument("--viewer", help="the enlazures executable")
    which.add_argument("--install-from", metavar="BUILD_DIR",
                       help="install this build into a temporary prefix and run the viewer "
                            "from there")
    parser.add_argument("--cmake", default="cmake", help="the cmake that installs the build")
    parser.add_argument("--odbc-dir", required=True,
                        help="folder of the demo odbcinst.ini and odbc.ini")
    parser.add_argument("--database", required=True, help="the demo dictionary's SQLite file")
    parser.add_argument("--table", default="ART01",
                        help="the table to pick; its diagram must leave room to see the lines "
                             "(ART01, CLI01; not the crowded EMP01)")
    parser.add_argument("--artifacts", help="where to keep screenshots and the last state "
                                            "(default: a temporary folder, kept on failure)")
    return parser.parse_args()


def install_viewer(cmake, build_dir, prefix):
    """`cmake --install` into `prefix`; returns the installed executable."""
    completed = subprocess.run([cmake, "--install", build_dir, "--prefix", prefix],
                               capture_output=True, text=True, timeout=120)
    if completed.returncode != 0:
        raise RuntimeError(f"cmake --install failed:\n{completed.stdout}{completed.stderr}")
    return os.path.join(prefix, "bin", "enlazures")


def clear_artifacts(folder):
    for name in os.listdir(folder):
        if name.endswith(".png") or name.endswith(".json") or name.endswith(".log"):
            os.remove(os.path.join(folder, name))


def main():
    options = parse_arguments()
    if missing_tools():
        print(f"skipped: missing {', '.join(missing_tools())}")
        return SKIPPED
    with tempfile.TemporaryDirectory(prefix="enlazures-e2e-prefix-") as prefix:
        if options.install_from:
            options.viewer = install_viewer(options.cmake, options.install_from, prefix)
            print(f"-- installed into {prefix}")
        return run(options)


def run(options):
    own_artifacts = options.artifacts is None
    if own_artifacts:
        options.artifacts = tempfile.mkdtemp(prefix="enlazures-e2e-")
    os.makedirs(options.artifacts, exist_ok=True)
    clear_artifacts(options.artifacts)
    odbc_env = {"ODBCSYSINI": options.odbc_dir,
                "ODBCINI": os.path.join(options.odbc_dir, "odbc.ini")}
    dictionary = Dictionary(options.database)
    try:
        with XServer(1400, 1000) as xserver, \
                ViewerProcess(options.viewer, xserver, options.artifacts, odbc_env) as viewer:
            scenario = Scenario(options, xserver, viewer, dictionary)
            try:
                scenario.run()
            except Exception:
                traceback.print_exc()
                if viewer.running():
                    try:
                        scenario.screenshot("failure")
                        with open(os.path.join(options.artifacts, "failure-state.json"), "w",
                                  encoding="utf-8") as dump:
                            json.dump(viewer.state(), dump, indent=1)
                    except Exception as error:  # the first failure is the one that matters
                        print(f"(no failure screenshot: {error})")
                print(f"viewer output:\n{viewer.output()}")
                print(f"screenshots and state kept in {options.artifacts}")
                return 1
    finally:
        dictionary.close()
    print("passed")
    if own_artifacts:
        clear_artifacts(options.artifacts)
        os.rmdir(options.artifacts)
    return 0


if __name__ == "__main__":
    sys.exit(main())
