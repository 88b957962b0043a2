#!/usr/bin/env python3
"""A playout's or streaming server's status pages, on loopback, for the now-playing tests.

Usage: status_page_server.py FOLDER [CERT KEY]
Serves on 127.0.0.1 at a free port (HTTPS with CERT and KEY) and prints the port once it
listens. Ends on SIGTERM (the test's end) or after two minutes, so it never outlives a test.

  /file/NAME      FOLDER/NAME as it is now (404 while missing), with an ETag of its bytes; a
                  request whose If-None-Match names it gets 304
  /redirect/N     N redirects before the plain text of /file/plain.txt
  /to-file        a redirect to a file:// address
  /status/CODE    that status with a short body
  /slow           the headers and a part of the body, then nothing for 20 s
  /huge           a body of 70 KiB
"""
import hashlib
import http.server
import os
import ssl
import sys
import threading
import time

folder = sys.argv[1]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, code, body=b"", headers=()):
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = self.path
        if path.startswith("/file/"):
            name = os.path.join(folder, os.path.basename(path[len("/file/"):]))
            try:
                with open(name, "rb") as file:
                    body = file.read()
            except OSError:
                return self.answer(404, b"not found")
            etag = '"%s"' % hashlib.sha1(body).hexdigest()
            if self.headers.get("If-None-Match") == etag:
                return self.answer(304, headers=[("ETag", etag)])
            return self.answer(200, body, [("ETag", etag)])
        if path.startswith("/redirect/"):
            left = int(path[len("/redirect/"):])
            target = "/redirect/%d" % (left - 1) if left > 1 else "/file/plain.txt"
            return self.answer(302, headers=[("Location", target)])
        if path == "/to-file":
            return self.answer(302, headers=[("Location", "file:///etc/hostname")])
        if path.startswith("/status/"):
            return self.answer(int(path[len("/status/"):]), b"status page")
        if path == "/slow":
            self.send_response(200)
            self.send_header("Content-Length", "100")
            self.end_headers()
            self.wfile.write(b"Slow - ")
            self.wfile.flush()
            time.sleep(20)
            return
        if path == "/huge":
            return self.answer(200, b"x" * (70 * 1024))
        return self.answer(404, b"unknown")


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
if len(sys.argv) > 3:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[2], sys.argv[3])
    server.socket = context.wrap_socket(server.socket, server_side=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
print(server.server_address[1], flush=True)
time.sleep(120)
