#!/usr/bin/env python3
"""Every client program against a server that misbehaves in every way: hostile_test.py ORBELCAST [WORD...]

KINDS is the table of misbehaviours: a word, and what the server does in place of an answer. It has what takes time or
much memory, and what commands print; the fuzzers try the bytes of answers, and tests/adapters/curl has the ends of
plain ones. Each kind meets `watch`, which must show the
next good picture, and one of the other commands in turn. None may crash, leak, take long or much memory, or leave a
file that it did not finish. With WORDs only the kinds are tried that have one of them in their name.
"""

import collections
import concurrent.futures
import contextlib
import os
import pathlib
import re
import resource
import signal
import socket
import socketserver
import struct
import subprocess
import sys
import tempfile
import threading
import time

ORBELCAST, *WORDS = sys.argv[1:]
AT_ONCE = 8
PATIENCE = 14  # seconds until a command is asked to end, and then is given before that counts as hanging
GRACE = 10
ENDS_BY_ITSELF = ("watch", "mosaic", "info", "doctor")  # the others wait as long as the controls do
MOST_MEBIBYTES = 600  # a body of 64 MiB on its way through a sanitizer's program
MOST_FLOOD = 300 * 2**20
OPTIONS = {"ASAN_OPTIONS": "exitcode=99:quarantine_size_mb=16:detect_leaks=1", "UBSAN_OPTIONS": "print_stacktrace=1"}

# The ends of an answer; without one the connection stays open for the next request.
RESET, STALL = "reset", "stall"
Flood = collections.namedtuple("Flood", "bytes")  # sent until the client closes
Drip = collections.namedtuple("Drip", "bytes")  # sent a byte each 50 ms

JPEG = (pathlib.Path(__file__).parent.parent / "scripts/pictures/1_still.jpg").read_bytes()
INFORMATION = b"RDXVIEWER\r\nSNM:Hostile\r\nSVR:1\r\nCAM:1,Door,http://127.0.0.1:{PORT}/live\r\nALT:1,Fire\r\n"


def answer(body=JPEG, *headers, status=b"200 OK", length=None):
    lines = [b"HTTP/1.1 " + status, *headers, b"Content-Length: %d" % (len(body) if length is None else length)]
    return b"\r\n".join(lines) + b"\r\n\r\n" + body


def head(*headers, status=b"HTTP/1.1 200 OK"):
    return b"\r\n".join([status, *headers]) + b"\r\n\r\n"


def sized(width, height):
    """The picture with another size in its frame header."""
    at = JPEG.index(b"\xff\xc0") + 5
    return JPEG[:at] + struct.pack(">HH", height, width) + JPEG[at + 4:]


def login(*challenges):
    return [answer(b"no", *(b"WWW-Authenticate: " + each for each in challenges), status=b"401 Unauthorized")]


def moved(location, status=b"302 Found"):
    return [answer(b"moved", b"Location: " + location, status=status)]


STREAM = head(b"Content-Type: multipart/x-mixed-replace; boundary=b")
CHUNKED = b"Transfer-Encoding: chunked"
KINDS = {
    # The status line.
    "line-endless": [Flood(b"HTTP/1.1 200 " + b"x" * 65536)],
    "switching-protocols": [head(b"Upgrade: x", status=b"HTTP/1.1 101 Switching Protocols"), STALL],
    # Headers.
    "header-first-folds": [answer(JPEG, b" A: AAAAAA")],
    "header-fold-flood": [b"HTTP/1.1 200 OK\r\nX: 1\r\n", Flood(b" " + b"x" * 300 + b"\r\n")],
    "header-endless": [b"HTTP/1.1 200 OK\r\nX: ", Flood(b"x" * 65536)],
    "header-10000-lines": [answer(JPEG, *[b"X-Filler: 1"] * 10_000)],
    "header-nul": [answer(JPEG, b"RC_TCR: 2024\x00131")],
    "header-nul-first-stalls": [answer(JPEG, b"\0: x")],  # libcurl 7.88 waits for more
    "header-escapes": [answer(JPEG, b"Server: \x1b]0;title\x07\x1b[2J\x9b2J", b"VigilboxInfo: 1\x1b[31m", b"PlugIns: \x7f")],
    "header-no-utf8": [answer(JPEG, b"Server: \xff\xfe\xc0\x80", b"VigilboxInfo: 1\xed\xa0\x80")],
    # Lengths that lie.
    "length-huge": [head(b"Content-Length: 9223372036854775807") + JPEG, STALL],
    # Chunks.
    "chunk-without-end": [head(CHUNKED) + b"5\r\nframe\r\n", STALL],
    "chunk-extension-flood": [head(CHUNKED) + b"5;", Flood(b"x" * 65536)],
    "chunk-trailer-flood": [head(CHUNKED) + b"5\r\nframe\r\n0\r\n", Flood(b"X-Trailer: 1\r\n" * 100)],
    # Streams.
    "stream-stalls": [STREAM + b"--b\r\n\r\n" + JPEG, STALL],
    "stream-header-endless": [STREAM + b"--b\r\n", Flood(b"X-Filler: 1\r\n" * 5000)],
    "stream-part-endless": [STREAM + b"--b\r\n\r\n\xff\xd8", Flood(b"--b " * 16384)],
    "stream-flood": [STREAM, Flood(b"--b\r\n\r\n" + JPEG + b"\r\n")],
    "stream-flood-of-large-parts": [STREAM, Flood(b"--b\r\n\r\n" + b"x" * (60 * 2**20) + b"\r\n")],
    # Redirects and logins.
    "redirect-to-long": moved(b"/again?" + b"x" * 60000),
    "redirect-with-login": moved(b"http://me:secret@localhost:{PORT}/again"),
    "login-digest-long-nonce": login(b'Digest realm="c", nonce="%s", qop="auth"' % (b"n" * 60000)),
    "login-challenge-flood": login(*[b'Basic realm="', b"Digest nonce=", b'Digest realm="\\'] * 1000),
    # Connections that are kept.
    "kept-second-answer-unasked": [answer() + answer(b"not asked for")],
    "kept-reset-behind": [answer(), RESET],
    # When the connection ends, or does not.
    "end-reset-in-body": [answer()[:-20], RESET],
    "stall-in-body": [answer()[:-20], STALL],
    "stall-drips-head": [Drip(b"HTTP/1.1 200 OK\r\n" + b"X: 1\r\n" * 1000)],
    # Odd pictures.
    "picture-65535x65535": [answer(sized(65535, 65535))],
    "picture-0x0": [answer(sized(0, 0))],
    "picture-4096x4096": [answer(sized(4096, 4096))],
}
# These go on for longer than a command waits, or are what the server says to each request.
NEVER_GOOD = re.compile("stall|login|switching|without-end|length-huge|endless|flood")


class Hostile(socketserver.ThreadingTCPServer):
    """The server of one kind: every second request is answered well, the others as the kind is."""
    daemon_threads = True
    request_queue_size = 64

    def __init__(self, steps, first_bad):
        super().__init__(("127.0.0.1", 0), Link)
        self.steps, self.first_bad, self.requests, self.port = steps, first_bad, 0, self.server_address[1]
        threading.Thread(target=self.serve_forever, args=[0.05], daemon=True).start()

    def steps_for(self, request):
        number, self.requests = self.requests, self.requests + 1
        if number >= self.first_bad and (number - self.first_bad) % 2 == 0 or b"/again" in request:
            return self.steps
        return [answer(INFORMATION) if b"/secure/" in request else answer(JPEG, b"RC_TCR: 20240131120000")]

    def end(self):
        self.shutdown()
        self.server_close()


class Link(socketserver.BaseRequestHandler):
    def handle(self):
        self.request.settimeout(PATIENCE + GRACE)
        received = b""
        with contextlib.suppress(OSError):
            while piece := self.request.recv(65536):
                received += piece
                while b"\r\n\r\n" in received:
                    request, received = received.split(b"\r\n\r\n", 1)
                    if not all(map(self.do, self.server.steps_for(request))):
                        return

    def do(self, step):
        """Whether the connection goes on."""
        link = self.request
        if isinstance(step, bytes):
            link.sendall(step.replace(b"{PORT}", b"%d" % self.server.port))
        elif isinstance(step, Flood):
            for _ in range(MOST_FLOOD // len(step.bytes)):
                link.sendall(step.bytes)
        elif isinstance(step, Drip):
            for at in range(len(step.bytes)):
                link.sendall(step.bytes[at:at + 1])
                time.sleep(0.05)
        elif step == STALL:
            while link.recv(65536):
                pass
        elif step == RESET:
            link.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            link.close()
        return step not in (RESET, STALL)


def words_of(client, port, folder, goes_on):
    """The command's words, and its script."""
    server, url = f"127.0.0.1:{port}", f"http://127.0.0.1:{port}/live/1"
    script = f"""create v VideoServerPush
place v 4800 3600
set v FrameRate 20
set v AutoReconnect true
call v Connect "{url}"
run 500
call v SaveImage {folder}/now.jpg
create p UserControl1
place p 9600 7200
load p Server=127.0.0.1 Port={port} Device=1 Start=Yes
run 500
destroy p
"""
    return {
        "watch": ([url, "--auto-reconnect", "--frame-rate=20", f"--seconds={8 if goes_on else 2}"] +
                  (["--frames=4"] if goes_on else []), ""),
        "snapshot": ([url, f"{folder}/now.jpg"], ""),
        "record": ([url, f"{folder}/clip.avi", "--auto-reconnect", "--frame-rate=20", "--seconds=1"], ""),
        "mosaic": ([url, url, f"--rounds={2 if goes_on else 1}", f"--output={folder}/grid.png"], ""),
        "info": ([server, "--timeout=1"], ""),
        "doctor": ([server, "--timeout=1", "--seconds=0.5"], ""),
        "script": ([], script),
    }[client]


def run(command, script, environment):
    """The command's output, its status (or "hangs"), and whether it was asked to end."""
    with tempfile.TemporaryFile() as output:
        process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=output, stderr=output, env=environment)
        asked = False
        try:
            process.communicate(script.encode(), PATIENCE)
        except subprocess.TimeoutExpired:
            asked = True
            process.send_signal(signal.SIGINT)
        try:
            process.wait(GRACE)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            return "", "hangs", asked
        output.seek(0)
        status = 0 if asked and process.returncode == -signal.SIGINT else process.returncode
        return output.read().decode(errors="replace"), status, asked


def try_one(kind, client):
    """The faults of one run."""
    first_bad = 0 if client in ("snapshot", "info") else 1
    goes_on = not NEVER_GOOD.search(kind)
    server = Hostile(KINDS[kind], first_bad)
    with tempfile.TemporaryDirectory() as folder:
        environment = {**os.environ, **OPTIONS, "ORBELCAST_USER": "ann", "ORBELCAST_PASSWORD": "s3cret",
                       "ORBELCAST_REGISTRY": f"{folder}/own/registry", "ORBELCAST_MODULE_FOLDER": f"{folder}/own"}
        words, script = words_of(client, server.port, folder, goes_on)
        output, status, asked = run([ORBELCAST, client, *words], script, environment)
        left = {each.name for each in pathlib.Path(folder).iterdir()}
        server.end()
    wrong = []
    if status not in (0, 1):
        wrong.append(f"ends with {status}")
    if asked and client in ENDS_BY_ITSELF:
        wrong.append("does not end by itself")
    if "Sanitizer" in output or "runtime error" in output:
        wrong.append("sanitizer")
    if left - {"own", "now.jpg", "clip.avi", "grid.png"}:
        wrong.append(f"leaves {sorted(left)}")
    if client == "watch" and goes_on and output.count('"xTCR":"20240131120000"') < 2:
        wrong.append("shows no good picture again")
    return [f"{kind}: {client}: {each}\n{output[-3000:]}" for each in wrong]


def main():
    start = time.monotonic()
    others = ["snapshot", "record", "mosaic", "info", "doctor", "script"]
    kinds = [each for each in KINDS if not WORDS or any(word in each for word in WORDS)]
    runs = [(kind, client) for i, kind in enumerate(kinds) for client in ("watch", others[i % len(others)])]
    with concurrent.futures.ThreadPoolExecutor(AT_ONCE) as pool:
        wrong = [each for found in pool.map(lambda each: try_one(*each), runs) for each in found]
    mebibytes = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024
    if mebibytes > MOST_MEBIBYTES:
        wrong.append("too much memory; words find the kind\n")
    print("".join(wrong) + f"{len(runs)} runs of {len(kinds)} kinds, {len(wrong)} faults, "
          f"{time.monotonic() - start:.0f} s, at most {mebibytes} MiB")
    return len(wrong) > 0


sys.exit(main())
