"""The main window of the running program shows the default window icon: its _NET_WM_ICON
holds a 32 x 32 image equal, pixel for pixel, to the icon group's 32 x 32 entry."""

import re
import subprocess

from harness.shell import ShellProcess
from icon_pixels import expected_rgba, rgba_to_argb_cardinals


def icon_images(window: int):
    """The (width, height, pixels) images of a window's _NET_WM_ICON."""
    out = subprocess.run(["xprop", "-id", str(window), "-notype", "32c", "_NET_WM_ICON"],
                         capture_output=True, text=True, timeout=30).stdout
    numbers = [int(n) for n in re.findall(r"\d+", out.split("=", 1)[1])] if "=" in out else []
    images = []
    while len(numbers) >= 2:
        width, height = numbers[0], numbers[1]
        images.append((width, height, numbers[2 : 2 + width * height]))
        numbers = numbers[2 + width * height :]
    return images


def test_main_window_shows_the_default_icon(demo_service, tmp_path):
    width, height, rgba = expected_rgba()
    with ShellProcess(tmp_path / "shell", service=demo_service) as shell:
        images = icon_images(shell.window_id())
    matching = [pixels for w, h, pixels in images if (w, h) == (width, height)]
    assert matching, f"no {width}x{height} image in _NET_WM_ICON: {[i[:2] for i in images]}"
    assert matching[0] == rgba_to_argb_cardinals(rgba)
