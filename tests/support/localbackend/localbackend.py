#!/usr/bin/env python3
"""Local backend for trying the client: canned HTTP replies and our own sign-in, lobby and replay pages.

Test equipment only. Listens on 127.0.0.1 at a run-time port, prints "port N" once it listens and
one JSON line per request it receives ({"event":"request","method":..,"path":..}) on stdout.
  --auto   the pages sign in and enter the first lesson by themselves (for the end-to-end test)
  --media DIR  serve the files of DIR at /local/media/<name>, with byte ranges (the lobby's clip)
  --bad-sign-ins  with --auto: the sign-in page first tries each bad reply below, then signs in;
           each message it shows is printed as {"event":"status","mobile":..,"text":..}
  --upload-recordings  with --auto: before entering, the lobby page waits (up to 60 s) for a local
           recording of the first lesson and has the client upload it; the upload's credentials
           point at a storage that is not there, so it fails
Every batch the analytics tracker posts is printed as {"event":"track","ids":[..]}, followed by
{"event":"track-user","eid":..,"user_id":..,"play_address":..} for each of its events whose own parameters name
a user.

  --certs=DIR  also speak TLS on the same port, with DIR/server.pem and DIR/server.key (the upload
           service asks for its storage credentials over https only)
  --role=student|teacher|tutor  with --auto: whom the sign-in page signs in (default student)
  --lesson=ID  with --auto: the lesson the lobby page enters (default the first)
The lessons and their users come from teacher/lesson.json, which the scripted teacher of the room
server reads too; the users with a "mobile" are the accounts: 13800000000 the student,
13800000010 the teacher, 13800000020 the tutor. The classroom's pages are served at room_url
("/room-server/", the courseware page) and chat_url ("/room-server/chat").

Sign-in replies by mobile number, for trying the page with bad replies: 13800000001 wrong types,
13800000002 HTTP 500, 13800000003 members missing, 13800000004 no reply within the page's time-out;
any other number signs in as the student.
"""
import hashlib
import io
import json
import os
import socket
import ssl
import sys
import threading
import time
import zipfile
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path
from urllib.parse import unquote, urlsplit

HERE = Path(__file__).resolve().parent
AUTO = "--auto" in sys.argv
UPLOAD_RECORDINGS = "--upload-recordings" in sys.argv
DEVICE_CHECK = "--device-check" in sys.argv
MEDIA = Path(sys.argv[sys.argv.index("--media") + 1]).resolve() if "--media" in sys.argv else None
OUT_LOCK = threading.Lock()
ROLE = next((a.split("=", 1)[1].upper() for a in sys.argv if a.startswith("--role=")), "STUDENT")
AUTO_LESSON = next((a.split("=", 1)[1] for a in sys.argv if a.startswith("--lesson=")), "")
CERTS = next((a.split("=", 1)[1] for a in sys.argv if a.startswith("--certs=")), "")
# The chat pictures' storage credentials; run-local's storage server accepts them.
STORAGE_CREDENTIALS = {"accessKeyId": "local-key", "accessKeySecret": "local-not-a-secret",
                       "securityToken": "local-sts", "bucket": "local-pictures", "region": "oss-local"}
if ROLE not in ("STUDENT", "TEACHER", "TUTOR"):
    sys.exit("localbackend: --role is student, teacher or tutor")

LESSON_FIELDS = ("classId", "lessonId", "prodId", "lessonName", "playType", "classType", "courseMark", "grindingScenario")
with open(HERE / "teacher" / "lesson.json", encoding="utf-8") as lesson_file:
    LESSON_DATA = json.load(lesson_file)["lessons"]
LESSONS = [{key: lesson.get(key, 0) for key in LESSON_FIELDS} for lesson in LESSON_DATA]


def account(user):
    return {"uid": user["userId"], "nickname": user["name"], "userType": user["role"],
            "roleName": user["role"].lower(), "accountNumber": user.get("accountNumber", user["userId"])}


# Signed-in users by mobile number, with their tokens and lessons.
ACCOUNTS = {}
for lesson in LESSON_DATA:
    for user in lesson["users"]:
        if "mobile" in user:
            entry = ACCOUNTS.setdefault(user["mobile"], {"user": account(user), "token": user["token"], "lessons": []})
            entry["lessons"].append({key: lesson.get(key, 0) for key in LESSON_FIELDS})
TOKENS = {entry["token"]: entry for entry in ACCOUNTS.values()}
STUDENT_MOBILE = "13800000000"
GOOD_MOBILE = next(m for m, e in ACCOUNTS.items() if e["user"]["userType"] == ROLE)
USER = ACCOUNTS[STUDENT_MOBILE]["user"]


BAD_SIGN_INS = {
    "13800000001": (200, {"code": "0", "success": "yes", "accessToken": 42, "data": "90001"}),
    "13800000002": (500, {"code": 500, "message": "Server Error"}),
    "13800000003": (200, {"code": 0, "success": True}),
}
SLOW_SIGN_IN = "13800000004"


def make_skin(goods_id, key, name, colour, dark):
    """A bought skin's package, made at start with zipfile: its config.json and its MD5."""
    config = {"themeName": name, "darkStyle": dark,
              "colorConfig": {"color1": colour, "color2": colour, "color3": colour, "color4": colour}}
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as package:
        package.writestr("config.json", json.dumps(config, ensure_ascii=False, indent=1))
    data = buffer.getvalue()
    return {"goodsId": goods_id, "goodsKey": key, "goodsName": name, "color1": colour, "zip": data,
            "md5": hashlib.md5(data).hexdigest()}


# Two bought skins the chooser lists and downloads.
SKINS = [make_skin(9001, "ocean", "海洋之心", "rgb(40,120,200)", True),
         make_skin(9002, "forest", "森林物语", "rgb(60,160,80)", False)]


def custom_config():
    """The user's custom configuration: one settings file in the user's config folder, one switch."""
    return {"configs": [
        {"basePath": "LOCAL_CONFIG_PATH", "filePath": "local_backend.ini",
         "data": {"local": {"signedIn": True, "user": USER["uid"]}}},
        {"basePath": "SERVER_CONFIG", "data": {"openWebOptimize": True}},
    ]}


def signed_in(token):
    """The account of an access token; the student's for none or an unknown one."""
    return TOKENS.get(token or "", ACCOUNTS[STUDENT_MOBILE])


def lesson_of(body):
    lesson_id = str((body or {}).get("lessonId", ""))
    return next((l for l in LESSONS if str(l["lessonId"]) == lesson_id), LESSONS[0])


def course_resources(base):
    """The lesson's coursewares: every row kind of the courseware list (a 12-page PDF, a PPT, one own
    courseware, a converted video and an audio file still being converted)."""
    pages = lambda name, count: ",".join("%s/doc/%s/%d.png" % (base, name, n) for n in range(1, count + 1))
    return {
        "coursewareForTeacherDtoList": [
            {"id": "doc-1", "name": "Fractions workbook.pdf", "lesHash": "les-fractions", "docContent": pages("fractions", 12)},
            {"id": "doc-2", "name": "Lesson slides.pptx", "lesHash": "les-slides", "docContent": pages("slides", 8)},
        ],
        "coursewareYqls": [
            {"stuCoursewareId": 17, "coursewareHfiveId": 1701, "name": "Interactive fractions", "content": "",
             "yqlUrl": base + "/yql/17/index.html"},
        ],
        "coursewareVideos": [
            {"id": 31, "fileName": "Fraction song.mp4", "status": 3, "lessonId": "1",
             "videoFile": base + "/media/fraction-song.mp4?sign=local", "videoFileFormat": "mp4"},
            {"id": 32, "fileName": "Listening practice.mp3", "status": 2, "lessonId": "1",
             "videoFile": base + "/media/listening.mp3", "videoFileFormat": "mp3"},
        ],
    }


def emoticon_png(seq):
    """A 64x64 emoticon: a face of one colour per picture on a clear ground."""
    colour = [(250, 200, 60), (240, 120, 80), (120, 190, 240), (150, 210, 120)][seq % 4]
    def pixel(x, y):
        d = (x - 31.5) ** 2 + (y - 31.5) ** 2
        if d > 30 ** 2:
            return (0, 0, 0, 0)
        eye = (x - 22) ** 2 + (y - 24) ** 2 < 16 or (x - 42) ** 2 + (y - 24) ** 2 < 16
        mouth = 36 < y < 42 and abs(x - 32) < 12 - (y - 36)
        return (60, 40, 30, 255) if eye or mouth else colour + (255,)
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(64)) for y in range(64))
    return png_bytes(64, 64, 6, rows)


def png_bytes(width, height, colour_type, rows):
    """A PNG of filtered rows (colour type 2 RGB, 6 RGBA), with zlib and struct only."""
    import struct, zlib
    chunk = lambda tag, data: struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def cover_png(seq):
    """A 320x180 cover of one colour per micro lecture, with a lighter band."""
    colour = [(200, 90, 60), (60, 140, 200), (80, 170, 100), (170, 110, 200)][seq % 4]
    rows = b"".join(b"\x00" + bytes(colour if y < 130 else tuple(min(255, c + 50) for c in colour)) * 320 for y in range(180))
    return png_bytes(320, 180, 2, rows)


def micro_lectures(base):
    """The self-study lesson's micro-lecture library: four usable lectures with covers, one invalid, one deleted."""
    clip = base + "/local/media/lesson-clip.mp4"
    titles = ["Adding fractions", "Common denominators", "Fractions on the number line", "Mixed numbers"]
    lectures = [{"joinCourseId": 501 + n, "joinCourseTitle": title, "joinVideoUrl": clip, "joinVideoDuration": 30,
                 "joinVideoImage": "%s/local/covers/%d.png" % (base, n), "joinDelete": True, "joinStatus": True}
                for n, title in enumerate(titles)]
    lectures.append({"joinCourseId": 505, "joinCourseTitle": "Old recording (invalid)", "joinVideoUrl": clip,
                     "joinVideoDuration": 125, "joinVideoImage": "", "joinDelete": True, "joinStatus": False})
    lectures.append({"joinCourseId": 506, "joinCourseTitle": "Removed lecture", "joinVideoUrl": clip,
                     "joinVideoDuration": 3725, "joinVideoImage": "", "joinDelete": False, "joinStatus": True})
    return lectures


TEACHER_PROPERTIES = {"defaultLikeBeepEnabled": 0, "defaultMirrorEnabled": 1, "defaultSilentInYql": 1,
                      "defaultSilentInQuestionHandle": 1}


def reply_for(path, base, body=None, token=None):
    if path.endswith("/login"):
        mobile = (body or {}).get("mobile", "")
        if mobile in BAD_SIGN_INS:
            return BAD_SIGN_INS[mobile]
        if mobile == SLOW_SIGN_IN:
            time.sleep(6)
        entry = ACCOUNTS.get(mobile, ACCOUNTS[STUDENT_MOBILE])
        return 200, {"code": 0, "success": True, "accessToken": entry["token"], "data": entry["user"]}
    if path.endswith("/lessons"):
        # The lobby page asks without a token: the lessons of the account the run signs in.
        entry = TOKENS.get(token or "", ACCOUNTS[GOOD_MOBILE])
        return 200, {"code": 0, "success": True, "data": entry["lessons"]}
    if path.endswith("/yav-config/config/whole/sync"):
        return 200, {"code": 0, "data": {"config": {"items": {
            "userCustomConfigUrl": base + "/userconfig", "useNewDeviceDetection": "1" if DEVICE_CHECK else False,
            "openBeautyMac": "1", "openBackgroudMac": "1", "openVideoPK": "1",
            # The AI lesson's seats play its videos themselves (QtAV players).
            "openAiPlayerMacV2": "1", "AiPlayerType": 0}}}}
    # The pre-class device check (YQ_LOCAL_DEVICE_CHECK=1): echo-test credentials for the
    # stand-in engine and the network test.
    if DEVICE_CHECK and path.endswith("/big-live/agora/rtc/obtainAgoraTokenInfo"):
        return 200, {"code": "0", "data": {"appId": "local-check", "channel": str((body or {}).get("channel", "check")),
                                           "token": "local-check-token"}}
    if path.endswith("/oauth/test"):
        return 200, {"code": 0, "success": True, "data": None}
    # The teacher's in-class settings: what the panel sets is what the next lesson reads.
    if path.endswith("/teacherProperties/queryCommonTeacherProperties"):
        with OUT_LOCK:
            return 200, {"code": 0, "success": True, "data": dict(TEACHER_PROPERTIES)}
    if path.endswith("/teacherProperties/setCommonTeacherProperties"):
        keys, values = (body or {}).get("propertiesKey"), (body or {}).get("value")
        if not isinstance(keys, list) or not isinstance(values, list) or len(keys) != len(values) or \
                not all(key in TEACHER_PROPERTIES and value in (0, 1) for key, value in zip(keys, values)):
            return 200, {"code": 400, "success": False, "message": "bad properties"}
        with OUT_LOCK:
            TEACHER_PROPERTIES.update(zip(keys, values))
        return 200, {"code": 0, "success": True, "data": None}
    if path.endswith("/yv-lec/selfStudyRoom/micro/lesson/list"):
        return 200, {"code": 0, "success": True, "data": micro_lectures(base)}
    if path.startswith("/userconfig/") and path.endswith("/custom_config.json"):
        return 200, custom_config()
    # The classroom's calls.
    if path.endswith("/preClass/courseLesson/selectLessonBeforeLive"):
        data = course_resources(base)
        data["classType"] = lesson_of(body)["classType"]
        return 200, {"code": 0, "success": True, "data": data}
    if path.endswith("/chat/findAllEmoticonList") or path.endswith("/chat/findOperationEmoticonList"):
        # Both emoticon lists: 13 pictures served below.
        return 200, {"code": 0, "success": True, "data": {"emoticons": [
            {"id": n, "seriesId": 1, "content": "%s/local/emoticons/%d.png" % (base, n),
             "previewContent": "%s/local/emoticons/%d.png" % (base, n), "alt": "笑脸%d" % n}
            for n in range(1, 14)]}}
    if path.endswith("/goods/window/config"):
        return 200, {"code": 0, "success": True, "data": {"open": True}}
    if "questionnaire" in path.lower():
        # YQ_LOCAL_FEEDBACK=1: the lesson's end asks for the lesson feedback.
        return 200, {"code": "0", "success": True, "data": 1 if os.environ.get("YQ_LOCAL_FEEDBACK") == "1" else 0}
    if path.endswith("/virtual_commodity/queryUserUsingSkin"):
        return 200, {"code": 0, "success": True, "data": [
            {"goodsId": skin["goodsId"], "goodsKey": skin["goodsKey"], "color1": skin["color1"],
             "goodsName": skin["goodsName"], "skinUrl": base + "/local/skins/%d.zip" % skin["goodsId"],
             "skinMd5": skin["md5"]} for skin in SKINS]}
    # The help centre: the self check's thresholds, the common questions and their votes, and a
    # problem report that opens work order 1 (its chat at work_order_chat_url).
    if path.endswith("/workOrder/graySwitch"):
        return 200, {"code": "0", "message": "ok", "data": {
            "openWorkOrder": True,
            "cpuUtility": {"threshold": "90", "suggest": ""},
            "memoryOccupancy": {"threshold": "40", "suggest": ""},
            "netDelay": {"threshold": "350", "suggest": ""},
            "serverDelay": {"threshold": "350", "suggest": ""}}}
    if path.endswith("/lessonHelp/queryAllIndexQuestion"):
        return 200, {"code": 0, "success": True, "data": [
            {"id": 1, "title": "听不到老师的声音怎么办？", "content": "请检查扬声器是否静音，或在设备检测中切换扬声器。", "img": ""},
            {"id": 2, "title": "画面卡顿怎么办？", "content": "请关闭其他占用网络的程序，然后重新进入教室。", "img": ""},
            {"id": 3, "title": "课件打不开怎么办？", "content": "请刷新课件；仍打不开时请在线求助。", "img": ""}]}
    if path.endswith("/lessonHelp/feedback"):
        return 200, {"code": 0, "success": True, "data": None}
    if path.endswith("/workOrder/applyAssist"):
        return 200, {"code": 0, "success": True, "message": "您的问题已提交，工作人员将尽快处理",
                     "data": {"ticketId": 1, "groupId": "local-work-order-1", "state": 0}}
    # Work orders: one ticket waits for the user's rating; the built-in result categories apply.
    if path.endswith("/workOrder/getConfirmCategory"):
        return 200, {"code": "0", "message": "ok", "data": []}
    if path.endswith("/workOrder/getUnconfirmTicket"):
        return 200, {"code": "0", "message": "ok", "data": [
            {"ticketId": 1, "lessonUid": str((body or {}).get("lessonUid", "")), "createTime": "2026-12-27 15:00",
             "qcategoryName": "No sound", "qresultName": "The speaker was muted"}]}
    if path.endswith("/workOrder/confirmTicket"):
        return 200, {"code": "0", "message": "ok", "data": None}
    if path.endswith("/preClass/tag/add"):
        return 200, {"code": "0", "message": "ok", "data": None}
    if path.endswith("/device/pushDeviceInfo"):
        return 200, {"code": 0, "success": True, "data": True}
    if path.endswith("/chat/aliyunGreen/image/scan"):
        # Every chat picture passes the compliance check.
        return 200, {"code": 0, "success": True, "message": "ok", "data": {}}
    if path.endswith("/yav-vomble/ossSts/getToken"):
        return 200, {"code": 0, "success": True, "data": STORAGE_CREDENTIALS}
    if path.endswith("/createOSSUploadVideo") or path.endswith("/refreshOSSUploadVideo"):
        # Upload credentials of no value, for a storage endpoint where nothing listens.
        return 200, {"code": 0, "success": True, "data": {
            "accessKeyId": "local-key", "accessKeySecret": "local-not-a-secret", "bucket": "local-bucket",
            "securityToken": "local-sts", "videoId": "local-video-1", "endpoint": "https://127.0.0.1:9",
            "fileName": "local/recording.mp4"}}
    return 200, {"code": 0, "success": True, "data": {}}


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
        numbers = ([*BAD_SIGN_INS, SLOW_SIGN_IN] if "--bad-sign-ins" in sys.argv else []) + [GOOD_MOBILE]
        text = (HERE / name).read_text(encoding="utf-8")
        text = text.replace("__AUTO__", "true" if AUTO else "false").replace("__AUTO_NUMBERS__", json.dumps(numbers))
        text = text.replace("__UPLOAD_RECORDINGS__", "true" if UPLOAD_RECORDINGS else "false")
        text = text.replace("__AUTO_LESSON__", json.dumps(AUTO_LESSON))
        self.send(200, text, "text/html; charset=utf-8")

    def media(self, name):
        """A file of the media folder, whole or the byte range asked for."""
        target = (MEDIA / name).resolve() if MEDIA and name and "/" not in name else None
        if not target or target.parent != MEDIA or not target.is_file():
            self.answer((404, {"code": 404, "message": "no such file"}))
            return
        data = target.read_bytes()
        first, last, status = 0, len(data) - 1, 200
        wanted = self.headers.get("Range", "")
        if wanted.startswith("bytes="):
            start, _, end = wanted[6:].partition("-")
            try:
                first = int(start)
                last = min(int(end), len(data) - 1) if end else len(data) - 1
            except ValueError:
                first = len(data)
            if first >= len(data):
                self.send_response(416)
                self.send_header("Content-Range", "bytes */%d" % len(data))
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            status = 206
        self.send_response(status)
        self.send_header("Content-Type", "audio/mpeg" if name.endswith(".mp3") else "video/mp4")
        self.send_header("Accept-Ranges", "bytes")
        if status == 206:
            self.send_header("Content-Range", "bytes %d-%d/%d" % (first, last, len(data)))
        self.send_header("Content-Length", str(last - first + 1))
        self.end_headers()
        try:
            self.wfile.write(data[first:last + 1])
        except (BrokenPipeError, ConnectionResetError):
            pass  # the player went on to another range

    def do_GET(self):
        self.report()
        path = urlsplit(self.path).path
        if path.startswith("/local/media/"):
            self.media(unquote(path[len("/local/media/"):]))
        elif path.startswith("/local/skins/"):
            skin = next((s for s in SKINS if path == "/local/skins/%d.zip" % s["goodsId"]), None)
            if skin:
                self.send(200, skin["zip"], "application/zip")
            else:
                self.answer((404, {"code": 404, "message": "no such skin"}))
        elif path.startswith("/local/emoticons/") and path[len("/local/emoticons/"):-4].isdigit() and path.endswith(".png"):
            self.send(200, emoticon_png(int(path[len("/local/emoticons/"):-4])), "image/png")
        elif path in ("/room-server/shopwindow", "/room-server/goodsbox"):
            self.page(path.rsplit("/", 1)[1] + ".html")
        elif path.startswith("/local/covers/") and path[len("/local/covers/"):-4].isdigit() and path.endswith(".png"):
            self.send(200, cover_png(int(path[len("/local/covers/"):-4])), "image/png")
        elif path == "/local/bridge.js":
            self.send(200, (HERE / "bridge.js").read_bytes(), "application/javascript")
        elif path.startswith("/login-server"):
            self.page("login.html")
        elif path.startswith("/home-server") and path.rstrip("/") == "/home-server":
            self.page("lobby.html")
        elif path.rstrip("/") == "/home-server/replay":
            self.page("replay.html")
        elif path.rstrip("/") == "/room-server":
            self.page("room.html")
        elif path == "/room-server/chat":
            self.page("chat.html")
        elif path == "/room-server/workchat":
            self.page("workchat.html")
        else:
            self.answer(reply_for(path, self.base(), token=self.token()))

    def do_POST(self):
        self.report()
        length = int(self.headers.get("Content-Length") or 0)
        raw = self.rfile.read(length) if length else b""
        if urlsplit(self.path).path.endswith("/tracker/recordBatch"):
            self.track(raw)
            return
        try:
            body = json.loads(raw or b"{}")
        except ValueError:
            body = {}
        body = body if isinstance(body, dict) else {}
        path = urlsplit(self.path).path
        if path == "/local/status":
            line = json.dumps({"event": "status", "mobile": str(body.get("mobile", "")), "text": str(body.get("text", ""))},
                              ensure_ascii=False)
            with OUT_LOCK:
                print(line, flush=True)
            self.answer((200, {"code": 0}))
            return
        if path.endswith("/questionnaire/postResult"):
            # The lesson feedback: its five ratings and the comment, one line.
            keys = ("teacherEvolution", "lessonInteractive", "functionFeeling", "uiEvolution", "smoothly")
            line = json.dumps({"event": "feedback", "scores": {k: body.get(k) for k in keys},
                               "suggestions": str(body.get("suggestions", ""))}, ensure_ascii=False)
            with OUT_LOCK:
                print(line, flush=True)
        self.answer(reply_for(path, self.base(), body, self.token()))

    def track(self, raw):
        try:
            batch = json.loads(raw or b"[]")
        except ValueError:
            batch = None
        if not isinstance(batch, list):
            self.answer((400, {"code": 1, "message": "not a batch"}))
            return
        ids = [str(event.get("eid", "")) for event in batch if isinstance(event, dict)]
        # The user an event names in its own parameters ("event_param" inside "ep", both JSON
        # texts), when it names one.
        users = []
        for event in batch:
            if not isinstance(event, dict):
                continue
            try:
                params = json.loads(json.loads(event.get("ep") or "{}").get("event_param") or "{}")
            except (TypeError, ValueError, AttributeError):
                continue
            if isinstance(params, dict) and "user_id" in params:
                users.append({"event": "track-user", "eid": str(event.get("eid", "")),
                              "user_id": str(params["user_id"]),
                              "play_address": str(params.get("play_address", ""))})
        with OUT_LOCK:
            print(json.dumps({"event": "track", "ids": ids}), flush=True)
            for line in users:
                print(json.dumps(line), flush=True)
        self.answer((200, {"code": 0, "success": True}))

    def token(self):
        """The access token of a request: its access_token query item or its token header."""
        for item in urlsplit(self.path).query.split("&"):
            if item.startswith("access_token="):
                return item.split("=", 1)[1]
        return self.headers.get("token") or self.headers.get("accessToken")

    def base(self):
        return "http://127.0.0.1:%d" % self.server.server_address[1]

    def answer(self, reply):
        status, body = reply
        self.send(status, json.dumps(body), "application/json")


class Server(ThreadingHTTPServer):
    """Plain HTTP and, with a TLS context, TLS on the same port: a connection whose first byte
    starts a TLS handshake is wrapped. Both happen on the request's own thread (a browser's
    speculative connection sends nothing for a while)."""
    daemon_threads = True
    tls = None

    def finish_request(self, request, client_address):
        if self.tls is None:
            return super().finish_request(request, client_address)
        try:
            request.settimeout(30)
            first = request.recv(1, socket.MSG_PEEK)
            if first != b"\x16":
                request.settimeout(None)
                return super().finish_request(request, client_address)
            wrapped = self.tls.wrap_socket(request, server_side=True)
            wrapped.settimeout(None)
        except (OSError, ssl.SSLError):
            return
        try:
            super().finish_request(wrapped, client_address)
        finally:
            wrapped.close()


def main():
    sys.stdout.reconfigure(encoding="utf-8")
    server = Server(("127.0.0.1", 0), Handler)
    if CERTS:
        server.tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        server.tls.load_cert_chain(str(Path(CERTS) / "server.pem"), str(Path(CERTS) / "server.key"))
    print("port %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
