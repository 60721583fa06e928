"""Prints the controls of one window of a running program as the
accessibility bus (AT-SPI) shows them, one a line: role, name and the
rectangle on the screen (left top width height), indented by depth.

Run under Debian's python3 (python3-gi), on the session bus of the program:
    accessible_controls.py WINDOW_NAME
It prints nothing when no application shows a window of that name.
"""

import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def show(node, depth):
    extents = node.get_extents(Atspi.CoordType.SCREEN)
    name = node.get_name().replace("\t", " ")
    print(f"{depth}\t{node.get_role_name()}\t{name}\t{extents.x} {extents.y} {extents.width} {extents.height}")
    for index in range(node.get_child_count()):
        show(node.get_child_at_index(index), depth + 1)


def main(window_name):
    Atspi.init()
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(index)
        for number in range(application.get_child_count()):
            window = application.get_child_at_index(number)
            if window.get_name() == window_name:
                show(window, 0)
                return


if __name__ == "__main__":
    main(sys.argv[1])
