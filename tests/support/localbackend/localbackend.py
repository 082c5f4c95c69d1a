#!/usr/bin/env python3
"""Local backend for trying the client: canned HTTP replies and our own sign-in and lobby pages.

Test equipment only. Listens on 127.0.0.1 at a run-time port, prints "port N" once it listens and
one JSON line per request it receives ({"event":"request","method":..,"path":..}) on stdout.
  --auto   the pages sign in and enter the first lesson by themselves (for the end-to-end test)
"""
import json
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path
from urllib.parse import urlsplit

HERE = Path(__file__).resolve().parent
AUTO = "--auto" in sys.argv
OUT_LOCK = threading.Lock()

LESSONS = [
    {"classId": 1001, "lessonId": 2001, "prodId": "p-1", "lessonName": "Local lesson one",
     "playType": 0, "classType": 1, "courseMark": 0},
    {"classId": 1002, "lessonId": 2002, "prodId": "p-2", "lessonName": "Local lesson two",
     "playType": 0, "classType": 1, "courseMark": 0},
]
USER = {"uid": "90001", "nickname": "Local Student", "userType": "STUDENT", "roleName": "student",
        "accountNumber": "local-1"}


def reply_for(path):
    if path.endswith("/login"):
        return {"code": 0, "success": True, "accessToken": "local-token", "data": USER}
    if path.endswith("/lessons"):
        return {"code": 0, "success": True, "data": LESSONS}
    return {"code": 0, "success": True, "data": {}}


class Handler(BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def report(self):
        line = json.dumps({"event": "request", "method": self.command, "path": urlsplit(self.path).path})
        with OUT_LOCK:
            print(line, flush=True)

    def send(self, status, body, ctype):
        data = body.encode() if isinstance(body, str) else body
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(data)

    def page(self, name):
        text = (HERE / name).read_text(encoding="utf-8")
        self.send(200, text.replace("__AUTO__", "true" if AUTO else "false"), "text/html; charset=utf-8")

    def do_GET(self):
        self.report()
        path = urlsplit(self.path).path
        if path == "/local/bridge.js":
            self.send(200, (HERE / "bridge.js").read_bytes(), "application/javascript")
        elif path.startswith("/login-server"):
            self.page("login.html")
        elif path.startswith("/home-server") and path.rstrip("/") == "/home-server":
            self.page("lobby.html")
        else:
            self.send(200, json.dumps(reply_for(path)), "application/json")

    def do_POST(self):
        self.report()
        length = int(self.headers.get("Content-Length") or 0)
        if length:
            self.rfile.read(length)
        self.send(200, json.dumps(reply_for(urlsplit(self.path).path)), "application/json")


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    print("port %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
