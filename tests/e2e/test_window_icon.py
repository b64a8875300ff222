"""The main window of the running program shows the default window icon: its _NET_WM_ICON
holds a 32 x 32 image equal, pixel for pixel, to the icon group's 32 x 32 entry.

Run inside scripts/with-session.sh. Environment (set by CTest): VARNELO_SHELL.
"""

import os
import re
import subprocess
import time

from icon_pixels import expected_rgba, rgba_to_argb_cardinals

WINDOW_TITLE = "Varnelo - Belgian Invoicing"


def run(*args):
    return subprocess.run(args, capture_output=True, text=True, timeout=60)


def wait_for_window(title, timeout=60):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = run("xdotool", "search", "--onlyvisible", "--name", f"^{title}$")
        if found.returncode == 0 and found.stdout.strip():
            return found.stdout.split()[0]
        time.sleep(0.2)
    return None


def icon_images(window):
    """The (width, height, pixels) images of a window's _NET_WM_ICON."""
    out = run("xprop", "-id", window, "-notype", "32c", "_NET_WM_ICON").stdout
    numbers = [int(n) for n in re.findall(r"\d+", out.split("=", 1)[1])] if "=" in out else []
    images = []
    while len(numbers) >= 2:
        width, height = numbers[0], numbers[1]
        images.append((width, height, numbers[2 : 2 + width * height]))
        numbers = numbers[2 + width * height :]
    return images


def test_main_window_shows_the_default_icon(demo_service, tmp_path):
    width, height, rgba = expected_rgba()
    app = subprocess.Popen([os.environ["VARNELO_SHELL"]], cwd=tmp_path,
                           env=dict(os.environ, HOME=str(tmp_path)),
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    try:
        window = wait_for_window(WINDOW_TITLE)
        assert window is not None, "no main window appeared"
        images = icon_images(window)
        matching = [pixels for w, h, pixels in images if (w, h) == (width, height)]
        assert matching, f"no {width}x{height} image in _NET_WM_ICON: {[i[:2] for i in images]}"
        assert matching[0] == rgba_to_argb_cardinals(rgba)
    finally:
        app.kill()
        app.wait()
