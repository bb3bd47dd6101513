"""The viewer as a separate process on a private X server, with its test hooks turned on: the
state of its windows dumped to a file on SIGUSR1, and message boxes written to a file and
answered at once instead of waiting for a person."""

import datetime
import json
import os
import signal
import subprocess

from xsession import wait_for


class ViewerProcess:
    def __init__(self, executable, xserver, work_dir, odbc_env, arguments=()):
        self.executable = executable
        self.xserver = xserver
        self.dump_path = os.path.join(work_dir, "state.json")
        self.message_log = os.path.join(work_dir, "messages.log")
        self.output_path = os.path.join(work_dir, "viewer-output.log")
        self.odbc_env = odbc_env
        self.arguments = list(arguments)
        self._process = None
        self._output = None
        self._last_sequence = 0

    def __enter__(self):
        for path in (self.dump_path, self.message_log):
            if os.path.exists(path):
                os.remove(path)
        env = self.xserver.environment()
        env.update(self.odbc_env)
        env.update({
            "ENLAZURES_STATE_DUMP": self.dump_path,
            "ENLAZURES_MESSAGE_LOG": self.message_log,
            # The title's date follows the locale: fix it, so that the expected text is known.
            "LC_ALL": "C.UTF-8",
            "LANG": "C.UTF-8",
            "QT_QPA_PLATFORM": "xcb",
        })
        env.pop("LANGUAGE", None)
        self._output = open(self.output_path, "wb")
        self.started_on = datetime.date.today()
        self._process = subprocess.Popen([self.executable, *self.arguments], env=env,
                                         stdin=subprocess.DEVNULL, stdout=self._output,
                                         stderr=subprocess.STDOUT)
        return self

    def __exit__(self, *exc):
        if self._process and self._process.poll() is None:
            self._process.kill()
            self._process.wait()
        if self._output:
            self._output.close()

    def running(self):
        return self._process.poll() is None

    def wait_for_exit(self, timeout):
        return self._process.wait(timeout=timeout)

    def output(self):
        self._output.flush()
        with open(self.output_path, encoding="utf-8", errors="replace") as text:
            return text.read()

    def messages(self):
        """The message boxes shown so far: (title, buttons, prompt) each."""
        if not os.path.exists(self.message_log):
            return []
        with open(self.message_log, encoding="utf-8") as log:
            content = log.read()
        # A prompt may span lines; every entry starts with "title<TAB>buttons<TAB>".
        entries = []
        for line in content.split("\n"):
            fields = line.split("\t", 2)
            if len(fields) == 3 and fields[1].isdigit():
                entries.append(tuple(fields))
            elif entries:
                title, buttons, prompt = entries[-1]
                entries[-1] = (title, buttons, prompt + "\n" + line)
        return [(t, b, p.rstrip("\n")) for t, b, p in entries]

    def state(self, timeout=10):
        """A fresh dump of the viewer's windows, lines and status text."""
        if not self.running():
            raise AssertionError(f"the viewer ended (status {self._process.returncode}):\n"
                                 + self.output())
        wanted = self._last_sequence + 1
        os.kill(self._process.pid, signal.SIGUSR1)

        def read():
            try:
                with open(self.dump_path, encoding="utf-8") as dump:
                    state = json.load(dump)
            except (OSError, ValueError):
                return None
            return state if int(state["sequence"]) >= wanted else None

        state = wait_for(read, timeout, "the viewer's state dump")
        self._last_sequence = int(state["sequence"])
        return state

    def wait_for_state(self, condition, timeout, what):
        """Dumps until `condition(state)` holds, and returns that state."""
        last = {}

        def check():
            last["state"] = self.state()
            return last["state"] if condition(last["state"]) else None

        try:
            return wait_for(check, timeout, what, interval=0.1)
        except AssertionError as error:
            raise AssertionError(f"{error}; last state:\n{json.dumps(last.get('state'), indent=1)}"
                                 ) from None
