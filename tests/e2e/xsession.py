"""A private X server for driving the viewer as a person would: real key presses and pointer
moves through the XTEST extension (xdotool), and screenshots of the whole screen (ImageMagick's
import)."""

import os
import shutil
import subprocess
import time

from screenimage import ScreenImage

REQUIRED_TOOLS = ("Xvfb", "xdotool", "import")


def missing_tools():
    return [tool for tool in REQUIRED_TOOLS if shutil.which(tool) is None]


def wait_for(condition, timeout, what, interval=0.05):
    """Polls `condition` until it returns something true and returns that; fails with `what`
    once `timeout` seconds have passed."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


class XServer:
    """Xvfb on a display it picks itself (-displayfd), so that several runs never collide."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.display = None
        self._process = None

    def __enter__(self):
        read_end, write_end = os.pipe()
        self._process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             f"{self.width}x{self.height}x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as announced:
            number = announced.readline().strip()
        if not number:
            self._process.kill()
            self._process.wait()
            raise RuntimeError("Xvfb did not start")
        self.display = f":{number}"
        return self

    def __exit__(self, *exc):
        if self._process:
            self._process.terminate()
            try:
                self._process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self._process.kill()
                self._process.wait()

    def environment(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        return env

    # Input and windows, through xdotool.

    def xdotool(self, *args):
        completed = subprocess.run(["xdotool", *map(str, args)], env=self.environment(),
                                   capture_output=True, text=True, timeout=10)
        if completed.returncode != 0 and args[0] != "search":
            raise RuntimeError(f"xdotool {' '.join(map(str, args))}: {completed.stderr.strip()}")
        return completed.stdout

    def windows_named(self, pattern):
        """Ids of the mapped windows whose name matches the regular expression `pattern`."""
        return self.xdotool("search", "--onlyvisible", "--name", pattern).split()

    def windows_of_class(self, name):
        """Ids of the mapped windows of a program, pop-up menus included."""
        return self.xdotool("search", "--onlyvisible", "--class", name).split()

    def window_name(self, window):
        return self.xdotool("getwindowname", window).rstrip("\n")

    def focus(self, window):
        # There is no window manager: give the input focus directly.
        self.xdotool("windowfocus", "--sync", window)

    def keys(self, *keys):
        self.xdotool("key", "--delay", 40, *keys)

    def type_text(self, text):
        self.xdotool("type", "--delay", 40, text)

    def pointer(self):
        fields = dict(field.split(":") for field in self.xdotool("getmouselocation").split())
        return int(fields["x"]), int(fields["y"])

    def move_pointer(self, x, y):
        # Not xdotool's own --sync: it waits for ever when the pointer is already there.
        self.xdotool("mousemove", x, y)
        wait_for(lambda: self.pointer() == (x, y), 5, f"the pointer at {(x, y)}", interval=0.01)

    def click(self, x, y):
        """Like a hand: comes to rest over the target first, then presses and releases. The X
        server hands the program the pointer's moves and the button in the order they were
        made, so nothing needs to wait between them."""
        self.move_pointer(x - 2, y)
        self.move_pointer(x, y)
        self.xdotool("mousedown", 1)
        self.xdotool("mouseup", 1)

    def double_click(self, x, y):
        """Two presses of the first button in quick succession, over a target at rest."""
        self.move_pointer(x - 2, y)
        self.move_pointer(x, y)
        self.xdotool("click", "--repeat", 2, "--delay", 60, 1)

    def drag(self, start, end, steps=12, settled=None):
        """Presses the first button at `start`, moves to `end` in small steps, releases. After
        each step, `settled(point)`, when given, waits until the program has followed the
        pointer there, so that the drag is a series of moves the program has seen, not one
        jump."""
        (x0, y0), (x1, y1) = start, end
        self.move_pointer(x0, y0)
        self.xdotool("mousedown", 1)
        for step in range(1, steps + 1):
            point = (round(x0 + (x1 - x0) * step / steps), round(y0 + (y1 - y0) * step / steps))
            self.move_pointer(*point)
            if settled:
                settled(point)
        self.xdotool("mouseup", 1)

    # Screenshots.

    def screenshot(self, path=None):
        """The whole screen, for pixel checks; also saved as PNG at `path` when given."""
        completed = subprocess.run(["import", "-silent", "-window", "root", "-depth", "8",
                                    "ppm:-"], env=self.environment(), capture_output=True,
                                   check=True, timeout=20)
        image = ScreenImage.from_ppm(completed.stdout)
        if path:
            image.save_png(path)
        return image
