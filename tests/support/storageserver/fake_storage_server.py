#!/usr/bin/env python3
"""Fake object-storage server for tests: TLS on 127.0.0.1, virtual-hosted buckets
(<bucket>[.<region>].localhost), V1 signatures with security tokens, put object and multipart upload.

Control is by lines on stdin, each answered by one line on stdout:
  cred <id> <secret> <token>        accept these credentials
  revoke <id>                        refuse this key from now on (InvalidAccessKeyId)
  inject <op> <mode> [part] [count]  op: put|initiate|part|list|complete|token; mode: fail500|drop|
                                     stall|badxml|noetag|wrongpart|forbidden|corrupt|corruptstored
                                     (token: stall only);
                                     part 0 = any; count: how many times (default 1).
                                     corrupt: a byte of the part changes on the way in (a
                                     Content-MD5 then refuses it); corruptstored: the part is
                                     stored changed after the checks and its ETag says so

A body with a Content-MD5 header is checked against it, as the real service does: a mismatch
is refused with 400 InvalidDigest.
  clear                              drop the injections and the request log
  log                                JSON list of the requests so far
  object <bucket> <key>              JSON {size, md5} of a stored object, or null
  uploads                            number of multipart uploads in progress
  token <json>                       next reply of GET localhost/yav-vomble/ossSts/getToken
  tokenclear                         forget the scripted credential replies
  quit

Arguments: CERT KEY [--serve] [--cred=ID:SECRET:TOKEN]. --serve (the local run) keeps the bytes of
put objects up to 16 MiB and answers GET <bucket>/<key> with them, unsigned, as a public-read
bucket of pictures does; --cred accepts those credentials from the start.
"""
import base64, hashlib, hmac, json, socket, ssl, sys, threading, time, uuid, urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

lock = threading.Lock()
creds = {}          # id -> (secret, token)
revoked = set()
injections = []     # dicts: op, mode, part, count
log = []
objects = {}        # (bucket, key) -> {size, md5}
uploads = {}        # uploadId -> {bucket, key, parts: {n: (etag, size, md5obj bytes)}}
token_replies = []  # bodies of the credential endpoint, in turn; the last repeats
SERVE = "--serve" in sys.argv
served = {}         # (bucket, key) -> bytes, with --serve
SERVED_MAX = 16 << 20
TYPES = {".png": "image/png", ".jpg": "image/jpeg", ".jpeg": "image/jpeg", ".gif": "image/gif", ".mp4": "video/mp4"}
SUBRESOURCES = {"uploads", "uploadId", "partNumber", "acl"}
MIN_PART = 100 * 1024


def take_injection(op, part):
    with lock:
        for inj in injections:
            if inj["op"] == op and inj["count"] > 0 and (inj["part"] == 0 or inj["part"] == part):
                inj["count"] -= 1
                return inj["mode"]
    return None


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "FakeStorage/1.0"

    def log_message(self, *args):
        pass

    def reply(self, status, body=b"", headers=None):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("x-oss-request-id", uuid.uuid4().hex)
        for k, v in (headers or {}).items():
            self.send_header(k, v)
        self.end_headers()
        if body:
            self.wfile.write(body)

    def error(self, status, code, message):
        body = ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Error><Code>%s</Code><Message>%s</Message>"
                "<RequestId>%s</RequestId></Error>" % (code, message, uuid.uuid4().hex)).encode()
        self.reply(status, body, {"Content-Type": "application/xml"})

    def read_body(self, md5=None):
        length = int(self.headers.get("Content-Length") or 0)
        left = length
        data = [] if md5 is None else None
        while left > 0:
            chunk = self.rfile.read(min(left, 1 << 20))
            if not chunk:
                raise ConnectionError("body cut short")
            left -= len(chunk)
            if md5 is not None:
                md5.update(chunk)
            else:
                data.append(chunk)
        return length if md5 is not None else b"".join(data)

    def digest_refused(self, data=None, md5=None):
        """True (and the refusal sent) when the body (or its digest) does not match its Content-MD5."""
        given = self.headers.get("Content-MD5")
        if given is None:
            return False
        digest = (md5 if md5 is not None else hashlib.md5(data)).digest()
        if base64.b64encode(digest).decode() == given.strip():
            return False
        self.error(400, "InvalidDigest", "The Content-MD5 you specified was invalid.")
        return True

    def target(self):
        host = (self.headers.get("Host") or "").split(":")[0]
        # <bucket>[.<region>].localhost
        bucket = host.split(".")[0] if host.endswith(".localhost") else ""
        parsed = urllib.parse.urlsplit(self.path)
        key = urllib.parse.unquote(parsed.path[1:])
        query = urllib.parse.parse_qs(parsed.query, keep_blank_values=True)
        return bucket, key, {k: v[0] for k, v in query.items()}

    def check_auth(self, bucket, key, query):
        auth = self.headers.get("Authorization") or ""
        if not auth.startswith("OSS ") or ":" not in auth:
            self.error(403, "AccessDenied", "no signature")
            return False
        key_id, sig = auth[4:].split(":", 1)
        with lock:
            entry = creds.get(key_id)
            bad_key = entry is None or key_id in revoked
        if bad_key:
            self.error(403, "InvalidAccessKeyId", "The OSS Access Key Id you provided does not exist.")
            return False
        secret, token = entry
        if token and self.headers.get("x-oss-security-token") != token:
            self.error(403, "InvalidSecurityToken", "The security token you provided is invalid.")
            return False
        oss = sorted((k.lower(), v.strip()) for k, v in self.headers.items() if k.lower().startswith("x-oss-"))
        sub = sorted((k, v) for k, v in query.items() if k in SUBRESOURCES)
        resource = "/" + (bucket + "/" + key if bucket else "")
        if sub:
            resource += "?" + "&".join(k + ("=" + v if v else "") for k, v in sub)
        text = "\n".join([self.command, self.headers.get("Content-MD5", ""), self.headers.get("Content-Type", ""),
                          self.headers.get("Date", "")]) + "\n"
        text += "".join("%s:%s\n" % kv for kv in oss) + resource
        want = base64.b64encode(hmac.new(secret.encode(), text.encode(), hashlib.sha1).digest()).decode()
        if not hmac.compare_digest(want, sig):
            self.error(403, "SignatureDoesNotMatch", "The request signature we calculated does not match.")
            return False
        return True

    def record(self, op, part, status):
        with lock:
            log.append({"op": op, "part": part, "status": status, "key": self.headers.get("Authorization", "")[4:].split(":")[0]})

    def handle_token(self, query):
        self.read_body()
        if take_injection("token", 0) == "stall":
            self.record("token", 0, "stall")
            time.sleep(30)
            self.close_connection = True
            return
        with lock:
            body = token_replies.pop(0) if len(token_replies) > 1 else (token_replies[0] if token_replies else "{}")
            log.append({"op": "token", "part": 0, "status": 200, "key": "",
                        "token": query.get("access_token", "")})
        self.reply(200, body.encode(), {"Content-Type": "application/json"})

    def handle_one(self):
        bucket, key, query = self.target()
        if not bucket and self.path.startswith("/yav-vomble/ossSts/getToken"):
            return self.handle_token(query)
        if SERVE and self.command == "GET" and bucket and "uploadId" not in query:
            return self.serve_object(bucket, key)
        if "uploads" in query and self.command == "POST":
            op, part = "initiate", 0
        elif "partNumber" in query and self.command == "PUT":
            op, part = "part", int(query.get("partNumber") or 0)
        elif "uploadId" in query and self.command == "GET":
            op, part = "list", 0
        elif "uploadId" in query and self.command == "POST":
            op, part = "complete", 0
        elif self.command == "PUT":
            op, part = "put", 0
        else:
            self.read_body()
            self.record("other", 0, 400)
            return self.error(400, "InvalidRequest", "unsupported")
        mode = take_injection(op, part)
        if mode == "drop":
            # Read part of the body, then close the connection without a reply.
            length = int(self.headers.get("Content-Length") or 0)
            if length:
                self.rfile.read(min(length, 64 * 1024))
            self.record(op, part, "drop")
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
            return
        if mode == "stall":
            self.record(op, part, "stall")
            time.sleep(30)
            self.close_connection = True
            return
        if not self.check_auth(bucket, key, query):
            self.read_body(hashlib.md5())
            self.record(op, part, 403)
            return
        if mode == "fail500":
            self.read_body(hashlib.md5())
            self.record(op, part, 500)
            return self.error(500, "InternalError", "injected failure")
        if mode == "forbidden":
            self.read_body(hashlib.md5())
            self.record(op, part, 403)
            return self.error(403, "InvalidAccessKeyId", "injected refusal")
        getattr(self, "do_" + op)(bucket, key, query, part, mode)

    def serve_object(self, bucket, key):
        self.read_body()
        with lock:
            data = served.get((bucket, key))
        if data is None:
            self.record("get", 0, 404)
            return self.error(404, "NoSuchKey", "The specified key does not exist.")
        self.record("get", 0, 200)
        kind = TYPES.get(key[key.rfind("."):].lower() if "." in key else "", "application/octet-stream")
        self.reply(200, data, {"Content-Type": kind})

    def do_put(self, bucket, key, query, part, mode):
        md5 = hashlib.md5()
        if SERVE and int(self.headers.get("Content-Length") or 0) <= SERVED_MAX:
            data = self.read_body()
            md5.update(data)
            size = len(data)
        else:
            data = None
            size = self.read_body(md5)
        if self.digest_refused(md5=md5):
            return self.record("put", 0, 400)
        with lock:
            objects[(bucket, key)] = {"size": size, "md5": md5.hexdigest()}
            if data is not None:
                served[(bucket, key)] = data
        self.record("put", 0, 200)
        self.reply(200, b"", {"ETag": '"%s"' % md5.hexdigest().upper()})

    def do_initiate(self, bucket, key, query, part, mode):
        self.read_body()
        upload_id = uuid.uuid4().hex.upper()
        with lock:
            uploads[upload_id] = {"bucket": bucket, "key": key, "parts": {}}
        self.record("initiate", 0, 200)
        body = ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><InitiateMultipartUploadResult><Bucket>%s</Bucket>"
                "<Key>%s</Key><UploadId>%s</UploadId></InitiateMultipartUploadResult>" % (bucket, key, upload_id))
        if mode == "badxml":
            body = "<InitiateMultipartUploadResult><UploadId>" + upload_id
        self.reply(200, body.encode(), {"Content-Type": "application/xml"})

    def upload_of(self, bucket, key, query):
        with lock:
            entry = uploads.get(query.get("uploadId", ""))
        if entry is None or entry["bucket"] != bucket or entry["key"] != key:
            return None
        return entry

    def do_part(self, bucket, key, query, part, mode):
        entry = self.upload_of(bucket, key, query)
        data = self.read_body()
        if entry is None:
            self.record("part", part, 404)
            return self.error(404, "NoSuchUpload", "The specified upload does not exist.")
        if part < 1 or part > 10000:
            self.record("part", part, 400)
            return self.error(400, "InvalidArgument", "bad part number")
        if mode == "corrupt" and data:
            data = bytes([data[0] ^ 0xFF]) + data[1:]
        if self.digest_refused(data):
            return self.record("part", part, 400)
        if mode == "corruptstored" and data:
            data = data[:-1] + bytes([data[-1] ^ 0xFF])
        etag = '"%s"' % hashlib.md5(data).hexdigest().upper()
        with lock:
            entry["parts"][part] = (etag, len(data), data)
        self.record("part", part, 200)
        self.reply(200, b"", {} if mode == "noetag" else {"ETag": etag})

    def do_list(self, bucket, key, query, part, mode):
        entry = self.upload_of(bucket, key, query)
        if entry is None:
            self.record("list", 0, 404)
            return self.error(404, "NoSuchUpload", "The specified upload does not exist.")
        marker = int(query.get("part-number-marker") or 0)
        max_parts = int(query.get("max-parts") or 1000)
        with lock:
            numbers = sorted(n for n in entry["parts"] if n > marker)
            page = numbers[:max_parts]
            items = [(n,) + entry["parts"][n][:2] for n in page]
        truncated = len(numbers) > len(page)
        body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ListPartsResult><Bucket>%s</Bucket><Key>%s</Key>" % (bucket, key)
        body += "<IsTruncated>%s</IsTruncated>" % ("true" if truncated else "false")
        if truncated:
            body += "<NextPartNumberMarker>%d</NextPartNumberMarker>" % page[-1]
        for n, etag, size in items:
            if mode == "wrongpart":
                n = n + 10000
            body += "<Part><PartNumber>%d</PartNumber><ETag>%s</ETag><Size>%d</Size></Part>" % (n, etag, size)
        body += "</ListPartsResult>"
        if mode == "badxml":
            body = body[: len(body) // 2]
        self.record("list", 0, 200)
        self.reply(200, body.encode(), {"Content-Type": "application/xml"})

    def do_complete(self, bucket, key, query, part, mode):
        import xml.etree.ElementTree as ET
        entry = self.upload_of(bucket, key, query)
        raw = self.read_body()
        if entry is None:
            self.record("complete", 0, 404)
            return self.error(404, "NoSuchUpload", "The specified upload does not exist.")
        try:
            root = ET.fromstring(raw)
            listed = [(int(p.findtext("PartNumber")), p.findtext("ETag")) for p in root.findall("Part")]
        except Exception:
            self.record("complete", 0, 400)
            return self.error(400, "MalformedXML", "bad complete body")
        numbers = [n for n, _ in listed]
        if not listed or numbers != sorted(numbers) or len(set(numbers)) != len(numbers):
            self.record("complete", 0, 400)
            return self.error(400, "InvalidPartOrder", "parts out of order")
        refusal = None
        # Only the check and the update under the lock: recording and replying take it again.
        with lock:
            parts = entry["parts"]
            for i, (n, etag) in enumerate(listed):
                if n not in parts or parts[n][0] != etag:
                    refusal = ("InvalidPart", "part %d not stored" % n)
                    break
                if i < len(listed) - 1 and parts[n][1] < MIN_PART:
                    refusal = ("EntityTooSmall", "part too small")
                    break
            if refusal is None:
                # The object's digest is taken when a test asks for it, not on the upload's time.
                chunks = [parts[n][2] for n, _ in listed]
                size = sum(len(c) for c in chunks)
                # Objects above 64 MiB (benchmarks) keep no content: their digest is not known.
                objects[(bucket, key)] = {"size": size, "chunks": chunks} if size <= (64 << 20) else {"size": size, "md5": None}
                del uploads[query["uploadId"]]
        if refusal is not None:
            self.record("complete", 0, 400)
            return self.error(400, refusal[0], refusal[1])
        self.record("complete", 0, 200)
        etag = hashlib.md5("".join(e for _, e in listed).encode()).hexdigest().upper()
        body = ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CompleteMultipartUploadResult><Bucket>%s</Bucket>"
                "<Key>%s</Key><ETag>\"%s-%d\"</ETag></CompleteMultipartUploadResult>"
                % (bucket, key, etag, len(listed)))
        if mode == "badxml":
            body = "<CompleteMultipartUploadResult><ETag>"
        self.reply(200, body.encode(), {"Content-Type": "application/xml"})

    def dispatch(self):
        try:
            self.handle_one()
        except (ConnectionError, ssl.SSLError, OSError):
            self.close_connection = True

    do_GET = do_PUT = do_POST = do_DELETE = lambda self: self.dispatch()


class Server(ThreadingHTTPServer):
    daemon_threads = True
    request_queue_size = 64


def control(server):
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        cmd, args = words[0], words[1:]
        out = "ok"
        with lock:
            if cmd == "cred":
                creds[args[0]] = (args[1], args[2] if len(args) > 2 and args[2] != "-" else "")
                revoked.discard(args[0])
            elif cmd == "revoke":
                revoked.add(args[0])
            elif cmd == "inject":
                injections.append({"op": args[0], "mode": args[1], "part": int(args[2]) if len(args) > 2 else 0,
                                   "count": int(args[3]) if len(args) > 3 else 1})
            elif cmd == "token":
                token_replies.append(line.split(None, 1)[1].strip())
            elif cmd == "tokenclear":
                token_replies.clear()
            elif cmd == "clear":
                injections.clear()
                log.clear()
            elif cmd == "log":
                out = json.dumps(log)
            elif cmd == "object":
                entry = objects.get((args[0], args[1] if len(args) > 1 else ""))
                if entry is not None and "chunks" in entry:
                    md5 = hashlib.md5()
                    for chunk in entry.pop("chunks"):
                        md5.update(chunk)
                    entry["md5"] = md5.hexdigest()
                out = json.dumps(entry)
            elif cmd == "uploads":
                out = str(len(uploads))
            elif cmd == "quit":
                print("ok", flush=True)
                break
            else:
                out = "error unknown command"
        print(out, flush=True)
    server.shutdown()


def main():
    cert, key = sys.argv[1], sys.argv[2]
    for arg in sys.argv[3:]:
        if arg.startswith("--cred="):
            parts = arg[len("--cred="):].split(":")
            creds[parts[0]] = (parts[1], parts[2] if len(parts) > 2 else "")
    server = Server(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print("port %d" % server.server_address[1], flush=True)
    threading.Thread(target=control, args=(server,), daemon=True).start()
    server.serve_forever(poll_interval=0.1)


if __name__ == "__main__":
    main()
