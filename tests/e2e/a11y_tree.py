#!/usr/bin/python3
"""Reads the game's tables off the accessibility bus (AT-SPI), as a screen
reader does: only names, descriptions and states, never the screen.

  a11y_tree.py poker        five tokens: a card code ("^" after it when raised) or "back"
  a11y_tree.py blackjack    "dealer c..|player c.." of the dealt cards shown, or "none"
  a11y_tree.py money        the money label's name on the table shown: "У тебя: $5000"
  a11y_tree.py points       "dealer N|player N" from the points labels' names
  a11y_tree.py listen SECONDS
                            every name change told meanwhile, one a line: "DESCRIPTION<TAB>NAME<TAB>TOKEN",
                            TOKEN the name read as a card box's (see poker)

Exit status 0, 1 when the program is not on the bus, 2 on wrong use.
"""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

RANKS = ["двойка", "тройка", "четвёрка", "пятёрка", "шестёрка", "семёрка", "восьмёрка",
         "девятка", "десятка", "валет", "дама", "король", "туз"]
SUITS = ["треф", "бубен", "червей", "пик"]
RAISED = ", поднята"


def card_token(name):
    """A card box's name as the probe writes what it sees: "134", "134^", "back", "?"."""
    raised = name.endswith(RAISED)
    if raised:
        name = name[: -len(RAISED)]
    if name == "рубашка":
        token = "back"
    else:
        words = name.split(" ")
        if len(words) != 2 or words[0] not in RANKS or words[1] not in SUITS:
            return "?"
        token = str(10 * (RANKS.index(words[0]) + 1) + SUITS.index(words[1]) + 1)
    return token + ("^" if raised else "")


def application():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == "zolvena":
            return app
    return None


def nodes(root):
    """Every accessible under root but the menus, with its name, description and whether it is showing."""
    found = []
    stack = [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        role = node.get_role()
        if role in (Atspi.Role.MENU_BAR, Atspi.Role.MENU):
            continue
        showing = node.get_state_set().contains(Atspi.StateType.SHOWING)
        found.append((node.get_name() or "", node.get_description() or "", showing))
        stack.extend(node.get_child_at_index(i) for i in range(node.get_child_count() - 1, -1, -1))
    return found


def numbered(all_nodes, prefix):
    """Names of the showing nodes described "PREFIX N", in the order of N."""
    cards = {}
    for name, description, showing in all_nodes:
        if showing and description.startswith(prefix) and description[len(prefix):].isdigit():
            cards[int(description[len(prefix):])] = name
    return [cards[n] for n in sorted(cards)]


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    app = application()
    if app is None:
        print("the program is not on the accessibility bus", file=sys.stderr)
        return 1
    command = argv[1]
    if command == "listen" and len(argv) == 3:
        return listen(float(argv[2]))
    everything = nodes(app)
    if command == "poker":
        boxes = {}
        for name, description, _ in everything:
            if description.startswith("карта ") and description[6:].isdigit():
                boxes[int(description[6:])] = name
        print(" ".join(card_token(boxes.get(box, "")) for box in range(1, 6)))
    elif command == "blackjack":
        dealer = numbered(everything, "карта крупье ")
        player = numbered(everything, "твоя карта ")
        if not dealer and not player:
            print("none")
        else:
            print("dealer " + " ".join(map(card_token, dealer)) + "|player " + " ".join(map(card_token, player)))
    elif command == "money":
        shown = [name for name, _, showing in everything if showing and name.startswith("У тебя: ")]
        print(shown[0] if shown else "")
    elif command == "points":
        def points(prefix):
            return next((name[len(prefix):] for name, _, _ in everything if name.startswith(prefix)), "?")
        print("dealer " + points("Очки крупье: ") + "|player " + points("Твои очки: "))
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


def listen(seconds):
    loop = GLib.MainLoop()
    descriptions = {}

    def heard(event):
        # The event names the control, not its new name: a reader asks for it,
        # and the program answers at its next pump (after a pause, when one
        # is running). A control's description never changes: asked once.
        source = event.source
        if source is None:
            return
        try:
            name = source.get_name() or ""
            if source.path not in descriptions:
                descriptions[source.path] = source.get_description() or ""
        except GLib.Error:
            return  # a dealt card freed meanwhile
        print(descriptions[source.path] + "\t" + name + "\t" + card_token(name), flush=True)

    listener = Atspi.EventListener.new(heard)
    listener.register("object:property-change:accessible-name")
    GLib.timeout_add(int(seconds * 1000), loop.quit)
    print("listening", file=sys.stderr, flush=True)
    loop.run()
    listener.deregister("object:property-change:accessible-name")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
