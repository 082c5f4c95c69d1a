#!/usr/bin/python3
"""A Secret Service of our own for tests and the local run, on a private session bus.

Test equipment only. Serves org.freedesktop.secrets with the part of the freedesktop Secret Service
API that libsecret (behind the client's credential store) uses: plain sessions, one unlocked
collection "login" under the alias "default", items created, searched, read and deleted. Secrets
live in this process's memory only and go with it; nothing is written to disk. It is never started
on demand: the bus it serves has no service files, and it only ever runs on a bus its caller made.

Prints "ready" once it owns the name; ends when the bus goes away or on SIGTERM.
Needs Debian's python3-dbus and python3-gi (run it with /usr/bin/python3).
"""
import signal
import sys
import time

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

BUS_NAME = "org.freedesktop.secrets"
SERVICE_PATH = "/org/freedesktop/secrets"
COLLECTION_PATH = SERVICE_PATH + "/collection/login"
# libsecret reaches the default collection through its alias path.
ALIAS_PATH = SERVICE_PATH + "/aliases/default"
SERVICE_IFACE = "org.freedesktop.Secret.Service"
COLLECTION_IFACE = "org.freedesktop.Secret.Collection"
ITEM_IFACE = "org.freedesktop.Secret.Item"
SESSION_IFACE = "org.freedesktop.Secret.Session"
PROPS_IFACE = "org.freedesktop.DBus.Properties"
NO_PROMPT = dbus.ObjectPath("/")


class NotSupported(dbus.DBusException):
    _dbus_error_name = "org.freedesktop.DBus.Error.NotSupported"


class NoSuchObject(dbus.DBusException):
    _dbus_error_name = "org.freedesktop.Secret.Error.NoSuchObject"


class WithProperties(dbus.service.Object):
    """Properties of one interface, read through org.freedesktop.DBus.Properties."""

    interface = ""

    def properties(self):
        return {}

    @dbus.service.method(PROPS_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        values = self.properties() if interface in (self.interface, "") else {}
        if name not in values:
            raise dbus.DBusException("no property %s" % name, name="org.freedesktop.DBus.Error.InvalidArgs")
        return values[name]

    @dbus.service.method(PROPS_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self.properties() if interface in (self.interface, "") else {}

    @dbus.service.method(PROPS_IFACE, in_signature="ssv")
    def Set(self, interface, name, value):
        if interface == self.interface and name == "Label":
            self.label = str(value)

    @dbus.service.signal(PROPS_IFACE, signature="sa{sv}as")
    def PropertiesChanged(self, interface, changed, invalidated):
        pass


class Session(dbus.service.Object):
    def __init__(self, bus, path):
        super().__init__(bus, path)
        self.path = path

    @dbus.service.method(SESSION_IFACE)
    def Close(self):
        self.remove_from_connection()


class Item(WithProperties):
    interface = ITEM_IFACE

    def __init__(self, bus, path, collection, label, attributes, secret, content_type):
        super().__init__(bus, path)
        self.path = path
        self.collection = collection
        self.label = label
        self.attributes = dict(attributes)
        self.secret = bytes(secret)
        self.content_type = content_type
        self.created = self.modified = int(time.time())

    def properties(self):
        return {
            "Locked": dbus.Boolean(False),
            "Attributes": dbus.Dictionary(self.attributes, signature="ss"),
            "Label": dbus.String(self.label),
            "Created": dbus.UInt64(self.created),
            "Modified": dbus.UInt64(self.modified),
        }

    def secret_struct(self, session):
        return dbus.Struct((dbus.ObjectPath(session), dbus.ByteArray(b""), dbus.ByteArray(self.secret),
                            dbus.String(self.content_type)), signature="oayays")

    @dbus.service.method(ITEM_IFACE, out_signature="o")
    def Delete(self):
        self.collection.remove(self)
        return NO_PROMPT

    @dbus.service.method(ITEM_IFACE, in_signature="o", out_signature="(oayays)")
    def GetSecret(self, session):
        return self.secret_struct(session)

    @dbus.service.method(ITEM_IFACE, in_signature="(oayays)")
    def SetSecret(self, secret):
        self.secret = bytes(secret[2])
        self.content_type = str(secret[3])
        self.modified = int(time.time())


class Collection(WithProperties):
    interface = COLLECTION_IFACE
    SUPPORTS_MULTIPLE_OBJECT_PATHS = True

    def __init__(self, bus, path, label):
        super().__init__(bus, path)
        self.add_to_connection(bus, ALIAS_PATH)
        self.bus = bus
        self.path = path
        self.label = label
        self.items = []
        self.counter = 0
        self.created = self.modified = int(time.time())

    def properties(self):
        return {
            "Items": dbus.Array([dbus.ObjectPath(i.path) for i in self.items], signature="o"),
            "Label": dbus.String(self.label),
            "Locked": dbus.Boolean(False),
            "Created": dbus.UInt64(self.created),
            "Modified": dbus.UInt64(self.modified),
        }

    def matching(self, attributes):
        return [i for i in self.items if all(i.attributes.get(k) == v for k, v in attributes.items())]

    def remove(self, item):
        self.items.remove(item)
        item.remove_from_connection()
        self.ItemDeleted(dbus.ObjectPath(item.path))

    @dbus.service.method(COLLECTION_IFACE, out_signature="o")
    def Delete(self):
        raise dbus.DBusException("the login collection stays", name="org.freedesktop.DBus.Error.AccessDenied")

    @dbus.service.method(COLLECTION_IFACE, in_signature="a{ss}", out_signature="ao")
    def SearchItems(self, attributes):
        return dbus.Array([dbus.ObjectPath(i.path) for i in self.matching(attributes)], signature="o")

    @dbus.service.method(COLLECTION_IFACE, in_signature="a{sv}(oayays)b", out_signature="oo")
    def CreateItem(self, properties, secret, replace):
        label = str(properties.get(ITEM_IFACE + ".Label", ""))
        attributes = {str(k): str(v) for k, v in properties.get(ITEM_IFACE + ".Attributes", {}).items()}
        if replace:
            for existing in self.matching(attributes):
                if existing.attributes == attributes:
                    existing.label = label
                    existing.secret = bytes(secret[2])
                    existing.content_type = str(secret[3])
                    existing.modified = int(time.time())
                    self.ItemChanged(dbus.ObjectPath(existing.path))
                    return dbus.ObjectPath(existing.path), NO_PROMPT
        self.counter += 1
        item = Item(self.bus, "%s/%d" % (self.path, self.counter), self, label, attributes, secret[2], str(secret[3]))
        self.items.append(item)
        self.ItemCreated(dbus.ObjectPath(item.path))
        return dbus.ObjectPath(item.path), NO_PROMPT

    @dbus.service.signal(COLLECTION_IFACE, signature="o")
    def ItemCreated(self, item):
        pass

    @dbus.service.signal(COLLECTION_IFACE, signature="o")
    def ItemDeleted(self, item):
        pass

    @dbus.service.signal(COLLECTION_IFACE, signature="o")
    def ItemChanged(self, item):
        pass


class Service(WithProperties):
    interface = SERVICE_IFACE

    def __init__(self, bus):
        super().__init__(bus, SERVICE_PATH)
        self.bus = bus
        self.login = Collection(bus, COLLECTION_PATH, "Login")
        self.sessions = 0

    def properties(self):
        return {"Collections": dbus.Array([dbus.ObjectPath(COLLECTION_PATH)], signature="o")}

    def item(self, path):
        for candidate in self.login.items:
            if candidate.path == path:
                return candidate
        return None

    @dbus.service.method(SERVICE_IFACE, in_signature="sv", out_signature="vo")
    def OpenSession(self, algorithm, parameters):
        # Only plain transfers: the bus is private to its user and the secrets stay in memory.
        if algorithm != "plain":
            raise NotSupported("only plain sessions")
        self.sessions += 1
        session = Session(self.bus, "%s/session/%d" % (SERVICE_PATH, self.sessions))
        return dbus.String("", variant_level=1), dbus.ObjectPath(session.path)

    @dbus.service.method(SERVICE_IFACE, in_signature="a{sv}s", out_signature="oo")
    def CreateCollection(self, properties, alias):
        return dbus.ObjectPath(COLLECTION_PATH), NO_PROMPT

    @dbus.service.method(SERVICE_IFACE, in_signature="a{ss}", out_signature="aoao")
    def SearchItems(self, attributes):
        return self.login.SearchItems(attributes), dbus.Array([], signature="o")

    @dbus.service.method(SERVICE_IFACE, in_signature="ao", out_signature="aoo")
    def Unlock(self, objects):
        return dbus.Array(objects, signature="o"), NO_PROMPT

    @dbus.service.method(SERVICE_IFACE, in_signature="ao", out_signature="aoo")
    def Lock(self, objects):
        return dbus.Array([], signature="o"), NO_PROMPT

    @dbus.service.method(SERVICE_IFACE, in_signature="aoo", out_signature="a{o(oayays)}")
    def GetSecrets(self, items, session):
        secrets = {}
        for path in items:
            found = self.item(path)
            if found:
                secrets[dbus.ObjectPath(path)] = found.secret_struct(session)
        return dbus.Dictionary(secrets, signature="o(oayays)")

    @dbus.service.method(SERVICE_IFACE, in_signature="s", out_signature="o")
    def ReadAlias(self, name):
        return dbus.ObjectPath(COLLECTION_PATH if name in ("default", "login") else "/")

    @dbus.service.method(SERVICE_IFACE, in_signature="so")
    def SetAlias(self, name, collection):
        if collection not in (COLLECTION_PATH, "/"):
            raise NoSuchObject("no such collection")


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    loop = GLib.MainLoop()
    bus.call_on_disconnection(lambda _: loop.quit())
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    service = Service(bus)
    name = dbus.service.BusName(BUS_NAME, bus, do_not_queue=True)
    print("ready", flush=True)
    loop.run()
    del name, service


if __name__ == "__main__":
    sys.exit(main())
