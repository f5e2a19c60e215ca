#!/usr/bin/python3
"""Reads an application's accessibility tree over AT-SPI, as a screen reader does.

  atspi_tree.py APP dump            every node: path, role, name, states, actions (JSON lines)
  atspi_tree.py APP press NAME      presses the node named NAME, then prints the events that
                                    follow until each of the given kinds was seen (JSON lines)
                                    or the time runs out
  atspi_tree.py APP listen KIND…    prints {"listening": true} once it listens, then the events
                                    that follow until each kind was seen, as press does; a kind
                                    may end in /ROLE to count only events from that role
"""
import json
import sys

import pyatspi
from gi.repository import GLib

WAIT_SECONDS = 20
QUIET_MS = 500


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == name:
            return app
    return None


def nodes(node, path="0"):
    yield path, node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from nodes(child, f"{path}/{i}")


def describe(path, node):
    states = sorted(pyatspi.stateToString(s) for s in node.getState().getStates())
    actions = []
    try:
        action = node.queryAction()
        actions = [action.getName(i) for i in range(action.nActions)]
    except NotImplementedError:
        pass
    parent = node.parent
    return {"path": path, "role": node.getRoleName(), "name": node.name, "states": states,
            "actions": actions, "parent": parent.getRoleName() if parent is not None else ""}


def dump(app):
    for path, node in nodes(app):
        print(json.dumps(describe(path, node)), flush=True)


EVENTS = ("object:state-changed:selected", "object:state-changed:checked",
          "object:property-change:accessible-name", "object:state-changed:showing",
          "window:activate")


def matches(event, kind):
    kind, _, role = kind.partition("/")
    return event["type"].startswith(kind) and (not role or event["role"] == role)


def hear(wanted, act):
    """Runs act() with the listeners on and returns the events heard until each wanted kind came
    and the burst after it went quiet, or the time ran out."""
    seen = []
    loop = GLib.MainLoop()
    quiet = []

    def done():
        quiet.clear()
        loop.quit()
        return False

    def heard(event):
        source = event.source
        try:
            role, name = (source.getRoleName(), source.name) if source is not None else ("", "")
        except GLib.GError:
            role, name = "", ""  # gone by now
        seen.append({"type": event.type, "detail": event.detail1, "role": role, "name": name})
        # One press sends a burst (the old tab unselected, then the new one selected): once each
        # kind has come, the rest of the burst still counts, until it goes quiet.
        if all(any(matches(e, kind) for e in seen) for kind in wanted):
            for source_id in quiet:
                GLib.source_remove(source_id)
            quiet[:] = [GLib.timeout_add(QUIET_MS, done)]

    pyatspi.Registry.registerEventListener(heard, *EVENTS)
    act()
    GLib.timeout_add_seconds(WAIT_SECONDS, loop.quit)
    loop.run()
    pyatspi.Registry.deregisterEventListener(heard, *EVENTS)
    for event in seen:
        print(json.dumps(event), flush=True)
    return 0


def press(app, name, wanted):
    target = next((node for _, node in nodes(app) if node.name == name), None)
    if target is None:
        print(json.dumps({"error": f"no node named {name}"}), flush=True)
        return 1

    def act():
        action = target.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("Press"))

    return hear(wanted, act)


def listen(wanted):
    return hear(wanted, lambda: print(json.dumps({"listening": True}), flush=True))


def main():
    app = application(sys.argv[1])
    if app is None:
        print(json.dumps({"error": "the application is not on the bus"}), flush=True)
        return 1
    if sys.argv[2] == "dump":
        dump(app)
        return 0
    if sys.argv[2] == "listen":
        return listen(sys.argv[3:])
    return press(app, sys.argv[3], sys.argv[4:])


if __name__ == "__main__":
    sys.exit(main())
