#!/usr/bin/env python3
"""Runs a command on a pseudo-terminal of its own and types into it as a
user would: for each prompt given, waits until the terminal shows it and no
longer echoes, and types the line after it, ended with Enter. A program
that turns the echo off as it reads (Wine's console does, and discards what
was typed before) has by then begun to read. Prints what the terminal
showed, then the exit status on a line of its own; a program still running
at the tests' wait limit is killed.
   typed_on_a_terminal.py COMMAND... -- PROMPT LINE [PROMPT LINE]..."""
import os, pty, select, sys, termios, time

def main():
    split = sys.argv.index("--")
    command, pairs = sys.argv[1:split], sys.argv[split + 1:]
    limit = float(os.environ.get("MORVANE_TEST_WAIT_LIMIT", "300"))
    pid, terminal = pty.fork()
    if pid == 0:
        os.execvp(command[0], command)
    shown = b""
    seen = 0
    deadline = time.monotonic() + limit
    def read_some(timeout):
        nonlocal shown
        ready, _, _ = select.select([terminal], [], [], timeout)
        if not ready:
            return True
        try:
            data = os.read(terminal, 4096)
        except OSError:
            return False
        shown += data
        return bool(data)
    alive = True
    for prompt, line in zip(pairs[0::2], pairs[1::2]):
        while alive and shown.find(prompt.encode(), seen) < 0 and time.monotonic() < deadline:
            alive = read_some(0.1)
        at = shown.find(prompt.encode(), seen)
        if at < 0:
            break
        seen = at + len(prompt.encode())
        while alive and termios.tcgetattr(terminal)[3] & termios.ECHO and time.monotonic() < deadline:
            alive = read_some(0.05)
        os.write(terminal, line.encode() + b"\r")
    while alive and time.monotonic() < deadline:
        alive = read_some(0.5)
    if alive:
        os.kill(pid, 9)
    _, status = os.waitpid(pid, 0)
    sys.stdout.write(shown.decode("utf-8", "replace"))
    print("\nstatus %d" % os.waitstatus_to_exitcode(status))

main()
