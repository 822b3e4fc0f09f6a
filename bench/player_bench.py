#!/usr/bin/env python3
"""The previewer with the real player against view3dscene, on the same files.

    player_bench.py PELORINPR REGCOMPONENT PLAYER_LIBRARY RELOAD WORKDIR

For a small scene and generated grids of about 1e4, 1e5 and 1e6 triangles:
process start to first drawn frame, reload to redrawn frame, frames per
second while the mouse drags the view, idle CPU of the static scene, and the
peak resident memory summed over the previewer and its web processes; then
view3dscene's start to a written screenshot and its peak memory, and the
ratios. Needs a display (run under xvfb-run) and Debian's view3dscene.
"""
import atexit
import os
import shutil
import subprocess
import sys
import tempfile
import time

PELORINPR, REGCOMPONENT, PLAYER, RELOAD, WORK = sys.argv[1:6]
# A hive and folders of the bench's own: the player registered here, not for
# the user, and no player options the user stored (a panel drawn over the
# view) nor anything a previous run left changes what is measured.
os.makedirs(WORK, exist_ok=True)
OWN = tempfile.mkdtemp(prefix="surroundings-", dir=WORK)
atexit.register(shutil.rmtree, OWN, ignore_errors=True)
PLACE = {name: os.path.join(OWN, name) for name in ("run", "hive", "data", "config", "cache")}
for folder in PLACE.values():
    os.mkdir(folder, mode=0o700)
ENV = dict(os.environ, PELORIN_HIVE=PLACE["hive"], XDG_RUNTIME_DIR=PLACE["run"], XDG_DATA_HOME=PLACE["data"],
           XDG_CONFIG_HOME=PLACE["config"], XDG_CACHE_HOME=PLACE["cache"], GSETTINGS_BACKEND="memory",
           PELORIN_PLAYER_TRACE="1")
subprocess.run([REGCOMPONENT, PLAYER], env=ENV, check=True, stdout=subprocess.DEVNULL)


def grid_scene(path, triangles):
    """A square grid of triangles with one emissive material."""
    n = max(1, int((triangles / 2) ** 0.5))
    with open(path, "w") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<X3D profile="Interchange" version="3.3"><Scene>\n')
        out.write('<Viewpoint position="0 0 2.5"/><Shape><Appearance><Material diffuseColor="0.8 0.3 0.2"/>'
                  '</Appearance><IndexedTriangleSet solid="false" index="')
        out.write(" ".join(f"{y * (n + 1) + x} {y * (n + 1) + x + 1} {(y + 1) * (n + 1) + x} "
                           f"{y * (n + 1) + x + 1} {(y + 1) * (n + 1) + x + 1} {(y + 1) * (n + 1) + x}"
                           for y in range(n) for x in range(n)))
        out.write('"><Coordinate point="')
        out.write(" ".join(f"{x / n * 2 - 1:.4f} {y / n * 2 - 1:.4f} {((x * y) % 7) / 70:.4f}"
                           for y in range(n + 1) for x in range(n + 1)))
        out.write('"/></IndexedTriangleSet></Shape>\n</Scene></X3D>\n')
    return 2 * n * n


def process_tree(pid):
    pids = [pid]
    for child in subprocess.run(["pgrep", "-P", str(pid)], capture_output=True, text=True).stdout.split():
        pids += process_tree(int(child))
    return pids


def status_kb(pid, key):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith(key + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def cpu_seconds(pids):
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
                total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total / os.sysconf("SC_CLK_TCK")


def wait_for(path, text, count, bound):
    end = time.monotonic() + bound
    while time.monotonic() < end:
        with open(path, errors="replace") as trace:
            if trace.read().count(text) >= count:
                return time.monotonic()
        time.sleep(0.01)
    return None


def measure_previewer(scene):
    trace = os.path.join(WORK, "trace.txt")
    with open(trace, "w") as err:
        start = time.monotonic()
        previewer = subprocess.Popen([PELORINPR, scene], env=ENV, stdout=subprocess.DEVNULL, stderr=err)
    figures = {}
    drawn = wait_for(trace, "pelorin-player: drawn", 1, 600)
    figures["start to first frame (s)"] = drawn - start if drawn else None
    window = ""
    while not window and previewer.poll() is None:
        window = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(previewer.pid), "--name",
                                 "^Pelorin"], capture_output=True, text=True).stdout.split("\n")[0]
    subprocess.run(["xdotool", "windowsize", "--sync", window, "800", "600"])
    time.sleep(2)
    pids = process_tree(previewer.pid)
    before = cpu_seconds(pids)
    time.sleep(5)
    figures["idle CPU (% of a core)"] = (cpu_seconds(pids) - before) / 5 * 100
    geometry = dict(line.split("=") for line in subprocess.run(
        ["xdotool", "getwindowgeometry", "--shell", window], capture_output=True, text=True).stdout.split())
    x, y = int(geometry["X"]) + 400, int(geometry["Y"]) + 300
    with open(trace) as t:
        seen = t.read().count("pelorin-player: fps")
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "mousedown", "1"])
    for step in range(60):
        subprocess.run(["xdotool", "mousemove", str(x + (step % 20) * 10), str(y + (step % 10) * 5)])
        time.sleep(0.1)
    subprocess.run(["xdotool", "mouseup", "1"])
    with open(trace) as t:
        rates = [float(line.split()[-1]) for line in t.read().splitlines()[0:] if line.startswith("pelorin-player: fps")]
    figures["frames/s navigating"] = max(rates[seen:], default=None) if rates[seen:] else None
    reload_start = time.monotonic()
    subprocess.run([RELOAD, "--pid", str(previewer.pid), "32771", "0"], env=ENV, stdout=subprocess.DEVNULL)
    redrawn = wait_for(trace, "pelorin-player: drawn", 2, 600)
    figures["reload to redrawn (s)"] = redrawn - reload_start if redrawn else None
    figures["peak memory, all processes (MB)"] = sum(status_kb(pid, "VmHWM") for pid in process_tree(previewer.pid)) / 1024
    subprocess.run([RELOAD, "--pid", str(previewer.pid), "57665", "0"], env=ENV, stdout=subprocess.DEVNULL)
    previewer.wait(timeout=60)
    return figures


def measure_view3dscene(scene):
    shot = os.path.join(WORK, "shot.png")
    start = time.monotonic()
    run = subprocess.run(["/usr/bin/time", "-f", "%M", "view3dscene", scene, "--screenshot", "0", shot],
                         env=ENV, capture_output=True, text=True, timeout=900)
    elapsed = time.monotonic() - start
    if run.returncode != 0:
        return {}
    return {"start to first frame (s)": elapsed,
            "peak memory, all processes (MB)": int(run.stderr.strip().splitlines()[-1]) / 1024}


def main():
    scenes = [("small", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples", "box.x3d"))]
    for triangles in (10**4, 10**5, 10**6):
        path = os.path.join(WORK, f"grid{triangles}.x3d")
        made = grid_scene(path, triangles)
        scenes.append((f"{made} triangles", path))
    have_view3dscene = subprocess.run(["which", "view3dscene"], capture_output=True).returncode == 0
    for name, path in scenes:
        ours = measure_previewer(path)
        theirs = measure_view3dscene(path) if have_view3dscene else {}
        print(f"\n{name}: {os.path.basename(path)}")
        for key, value in ours.items():
            line = f"  {key:34} previewer {value:9.3f}" if value is not None else f"  {key:34} previewer       n/a"
            if theirs.get(key) and value:
                line += f"   view3dscene {theirs[key]:9.3f}   ratio {value / theirs[key]:.2f}"
            print(line, flush=True)


main()
