#!/usr/bin/python3
"""Reads the game's tables off the accessibility bus (AT-SPI), as a screen
reader does: only names, descriptions and states, never the screen.

  a11y_tree.py poker        five tokens: a card code ("^" after it when raised) or "back"
  a11y_tree.py blackjack    "dealer c..|player c.." of the dealt cards shown, or "none"
  a11y_tree.py money        the money label's name on the table shown: "У тебя: $5000"
  a11y_tree.py points       "dealer N|player N" from the points labels' names
  a11y_tree.py practice     the practice board's five boxes ("Разбор ошибок"), as poker reads the table's
  a11y_tree.py described DESCRIPTION
                            the name of each showing control so described, one a line
  a11y_tree.py window TITLE every name shown in the program's window so titled (itself first), one a line,
                            a line break within a name written as "\\n"
  a11y_tree.py selected TABLE
                            the names of the selected cells of the table so named, "CELL | CELL | ..."
  a11y_tree.py spoken TEXT  TEXT of the additions as a reader is to hear it: "J♠" as "валет пик",
                            after "оставить " as its object ("валета пик"), a comma between cards,
                            a leading "★ " as ", лучший ход" at the end (written apart from the program's own)
  a11y_tree.py focused      the name of the control with the keyboard focus, "DESCRIPTION<TAB>NAME"
  a11y_tree.py listen SECONDS
                            every name change told meanwhile, one a line: "DESCRIPTION<TAB>NAME<TAB>TOKEN",
                            TOKEN the name read as a card box's (see poker); and every alert that came
                            on, as a reader is told of it: "ALERT<TAB>NAME<TAB>"

Exit status 0, 1 when the program (or the window or table asked for) is not on the bus, 2 on wrong use.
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


def nodes(root, with_states=False):
    """Every accessible under root but the menus, in reading order, with its name, description and
    whether it is showing; with_states adds whether it has the focus and whether it could."""
    found = []
    stack = [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        role = node.get_role()
        if role in (Atspi.Role.MENU_BAR, Atspi.Role.MENU):
            continue
        states = node.get_state_set()
        entry = (node.get_name() or "", node.get_description() or "", states.contains(Atspi.StateType.SHOWING))
        if with_states:
            entry += (states.contains(Atspi.StateType.FOCUSED), states.contains(Atspi.StateType.FOCUSABLE))
        found.append(entry)
        stack.extend(node.get_child_at_index(i) for i in range(node.get_child_count() - 1, -1, -1))
    return found


def top_level(app, title):
    """The program's window of that title, showing."""
    for i in range(app.get_child_count()):
        window = app.get_child_at_index(i)
        if (window is not None and window.get_name() == title
                and window.get_state_set().contains(Atspi.StateType.SHOWING)):
            return window
    return None


def selected_cells(app, table_name):
    """The names of the selected cells of the showing table so named, in their order."""
    stack = [app]
    while stack:
        node = stack.pop()
        if node is None or node.get_role() in (Atspi.Role.MENU_BAR, Atspi.Role.MENU):
            continue
        if node.get_role() == Atspi.Role.TABLE and node.get_name() == table_name:
            cells = (node.get_child_at_index(i) for i in range(node.get_child_count()))
            return [cell.get_name() or "" for cell in cells
                    if cell is not None and cell.get_role() == Atspi.Role.TABLE_CELL
                    and cell.get_state_set().contains(Atspi.StateType.SELECTED)]
        stack.extend(node.get_child_at_index(i) for i in range(node.get_child_count()))
    return None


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
    if command == "spoken" and len(argv) == 3:
        print(spoken(argv[2]))
        return 0
    if command == "listen" and len(argv) == 3:
        return listen(float(argv[2]))
    if command == "window" and len(argv) == 3:
        window = top_level(app, argv[2])
        if window is None:
            print("no window titled " + argv[2], file=sys.stderr)
            return 1
        for name, _, showing in nodes(window):
            if showing and name:
                print(name.replace("\n", "\\n"))
        return 0
    if command == "selected" and len(argv) == 3:
        cells = selected_cells(app, argv[2])
        if cells is None:
            print("no table named " + argv[2], file=sys.stderr)
            return 1
        print(" | ".join(cells))
        return 0
    if command == "described" and len(argv) == 3:
        for name, description, showing in nodes(app):
            if showing and description == argv[2]:
                print(name)
        return 0
    if command == "focused":
        # The innermost control that takes the focus: a container of it says it has the focus too.
        focused = [(name, description) for name, description, showing, focus, focusable in nodes(app, True)
                   if showing and focus and focusable]
        if focused:
            print(focused[-1][1] + "\t" + focused[-1][0])
        return 0
    everything = nodes(app)
    if command == "poker":
        boxes = {}
        for name, description, _ in everything:
            if description.startswith("карта ") and description[6:].isdigit():
                boxes[int(description[6:])] = name
        print(" ".join(card_token(boxes.get(box, "")) for box in range(1, 6)))
    elif command == "practice":
        boxes = {}
        for name, description, showing in everything:
            prefix = "отработка, карта "
            if showing and description.startswith(prefix) and description[len(prefix):].isdigit():
                boxes[int(description[len(prefix):])] = name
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


KEPT = ["двойку", "тройку", "четвёрку", "пятёрку", "шестёрку", "семёрку", "восьмёрку",
        "девятку", "десятку", "валета", "даму", "короля", "туза"]
SYMBOL_RANKS = ["2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"]
SYMBOL_SUITS = ["♣", "♦", "♥", "♠"]


def spoken(text):
    import re
    out, at, kept = "", 0, False
    for card in re.finditer(r"(10|[2-9JQKA])([♣♦♥♠])", text):
        between = text[at:card.start()]
        if at > 0 and between == " ":
            out += ", "
        else:
            out += between
            kept = between.endswith("оставить ")
        rank, suit = SYMBOL_RANKS.index(card.group(1)), SYMBOL_SUITS.index(card.group(2))
        out += (KEPT if kept else RANKS)[rank] + " " + SUITS[suit]
        at = card.end()
    out += text[at:]
    out = out.replace("\u200b", "")
    if out.startswith("★ "):
        out = out[2:] + ", лучший ход"
    return out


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
        if event.type.startswith("object:state-changed:showing"):
            try:
                if event.detail1 == 1 and source.get_role() == Atspi.Role.ALERT:
                    print("ALERT\t" + (source.get_name() or "") + "\t", flush=True)
            except GLib.Error:
                pass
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
    listener.register("object:state-changed:showing")
    GLib.timeout_add(int(seconds * 1000), loop.quit)
    print("listening", file=sys.stderr, flush=True)
    loop.run()
    listener.deregister("object:property-change:accessible-name")
    listener.deregister("object:state-changed:showing")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
