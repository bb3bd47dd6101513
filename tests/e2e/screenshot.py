#!/usr/bin/env python3
"""Takes a screenshot of a real diagram for the README: starts the viewer on a private X server
and the demo data source, picks a table from the keyboard, activates one of its related windows
with the mouse (highlighted line, status text) and saves the screen as PNG."""

import argparse
import os
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing written into the source tree

from diagram_e2e import Scenario, related_window
from dictionary import Dictionary
from viewerprocess import ViewerProcess
from xsession import XServer, missing_tools


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--viewer", required=True, help="the enlazures executable")
    parser.add_argument("--odbc-dir", required=True,
                        help="folder of the demo odbcinst.ini and odbc.ini")
    parser.add_argument("--database", required=True, help="the demo dictionary's SQLite file")
    parser.add_argument("--output", required=True, help="the PNG file to write")
    parser.add_argument("--table", default="ART01", help="the table to pick")
    parser.add_argument("--activate", type=int, default=4,
                        help="the related window to activate, by its line number")
    parser.add_argument("--size", default="1040x800", help="the screen size, WIDTHxHEIGHT")
    return parser.parse_args()


def main():
    options = parse_arguments()
    if missing_tools():
        print(f"missing: {', '.join(missing_tools())}", file=sys.stderr)
        return 1
    width, height = (int(n) for n in options.size.split("x"))
    odbc_env = {"ODBCSYSINI": options.odbc_dir,
                "ODBCINI": os.path.join(options.odbc_dir, "odbc.ini")}
    dictionary = Dictionary(options.database)
    with tempfile.TemporaryDirectory(prefix="enlazures-shot-") as work, \
            XServer(width, height) as xserver, \
            ViewerProcess(options.viewer, xserver, work, odbc_env) as viewer:
        options.artifacts = work
        scenario = Scenario(options, xserver, viewer, dictionary)
        scenario.start()
        scenario.choose_table(scenario.open_picker())
        state = scenario.check_diagram()
        k = max(1, min(options.activate, len(scenario.relations)))
        state = scenario.activate_related(state, k)
        # Rest the pointer off the windows, where it hides nothing.
        workspace = state["workspace"]
        xserver.move_pointer(workspace["x"] + workspace["width"] - 5,
                             workspace["y"] + workspace["height"] - 5)
        xserver.screenshot(options.output)
        scenario.leave()
    dictionary.close()
    print(f"saved {options.output} ({os.path.getsize(options.output) // 1024} KB)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
