#!/usr/bin/env python3
"""The previewer with the real player against view3dscene, on the same files.

    player_bench.py PELORINPR REGCOMPONENT PLAYER_LIBRARY RELOAD WORKDIR [ROUNDS]

For a small scene and a generated grid of about 1e4 triangles, each program
first runs once unmeasured (Mesa's shader cache and the file cache then hold
what an author's machine holds after the first start), then ROUNDS times
(default 3) in turns: process start to the first frame drawn, and the peak
memory of all its processes at once (resident, and proportional, which counts
the pages processes share once), the median of the rounds. The previewer's
start-up is told step by step from its trace. Then, in one run each, the
frame rate while the mouse drags the view, the idle CPU of the static scene,
the first reload and the next.

For a grid of about 1e6 triangles the previewer alone (view3dscene needs
about 95 s and 6 GB for it): the first frame, then, after a first save that
changes nothing, a save that changes only the Material's colour and a save
that moves one vertex, each to the frame redrawn; the ratio of the two says
what a save that keeps the geometry gains.

Needs a display (run under xvfb-run) and Debian's view3dscene.
"""
import atexit
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

PELORINPR, REGCOMPONENT, PLAYER, RELOAD, WORK = sys.argv[1:6]
ROUNDS = int(sys.argv[6]) if len(sys.argv) > 6 else 3
ID_FILE_RELOAD, ID_APP_EXIT = "32771", "57665"
# A hive and folders of the bench's own: the player registered here, not for
# the user, and no player options the user stored (a panel drawn over the
# view) nor anything a previous run left changes what is measured. The cache
# folder lasts the whole run: both programs' shaders are cached in it.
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

# The previewer's start-up as its trace tells it: the first line of each.
STEPS = [("frame painted, web view made", "pelorin-player: page"),
         ("web process up", "pelorin-player: web process"),
         ("X_ITE and the bridge ready", "pelorin-player: ready"),
         ("scene checked, sent to X_ITE", "pelorin-player: load"),
         ("first frame drawn", "pelorin-player: drawn")]


def grid_scene(path, triangles, colour="0.8 0.3 0.2", lift=0.0):
    """A square grid of triangles with one material; `lift` raises its first vertex."""
    n = max(1, int((triangles / 2) ** 0.5))
    with open(path, "w") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<X3D profile="Interchange" version="3.3"><Scene>\n')
        out.write(f'<Viewpoint position="0 0 2.5"/><Shape><Appearance><Material diffuseColor="{colour}"/>'
                  '</Appearance><IndexedTriangleSet solid="false" index="')
        out.write(" ".join(f"{y * (n + 1) + x} {y * (n + 1) + x + 1} {(y + 1) * (n + 1) + x} "
                           f"{y * (n + 1) + x + 1} {(y + 1) * (n + 1) + x + 1} {(y + 1) * (n + 1) + x}"
                           for y in range(n) for x in range(n)))
        out.write('"><Coordinate point="')
        out.write(" ".join(f"{x / n * 2 - 1:.4f} {y / n * 2 - 1:.4f} {((x * y) % 7) / 70 + (lift if x + y == 0 else 0):.4f}"
                           for y in range(n + 1) for x in range(n + 1)))
        out.write('"/></IndexedTriangleSet></Shape>\n</Scene></X3D>\n')
    return 2 * n * n


def process_tree(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    children.setdefault(int(stat.read().rsplit(")", 1)[1].split()[1]), []).append(int(entry))
            except OSError:
                pass
    pids, todo = [], [pid]
    while todo:
        pids.append(todo.pop())
        todo += children.get(pids[-1], [])
    return pids


def kilobytes(path, key):
    try:
        with open(path) as fields:
            for line in fields:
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


class Watched:
    """A program started now: its standard error line by line with the time
    each came, and the peak memory of all its processes at once."""

    def __init__(self, command):
        self.start = time.monotonic()
        self.process = subprocess.Popen(command, env=ENV, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                        text=True, errors="replace")
        self.lines = []
        self.peak_resident = 0
        self.peak_proportional = 0
        self.lock = threading.Lock()
        self.sampling = True
        threading.Thread(target=self._read, daemon=True).start()
        self.sampler = threading.Thread(target=self._sample, daemon=True)
        self.sampler.start()

    def _read(self):
        for line in self.process.stderr:
            with self.lock:
                self.lines.append((time.monotonic() - self.start, line.rstrip("\n")))

    def _sample(self):
        while self.sampling:
            pids = process_tree(self.process.pid)
            self.peak_resident = max(self.peak_resident, sum(kilobytes(f"/proc/{p}/status", "VmRSS") for p in pids))
            self.peak_proportional = max(self.peak_proportional,
                                         sum(kilobytes(f"/proc/{p}/smaps_rollup", "Pss") for p in pids))
            time.sleep(0.05)

    def first(self, text):
        with self.lock:
            return next((at for at, line in self.lines if line.startswith(text)), None)

    def count(self, text):
        with self.lock:
            return sum(1 for _, line in self.lines if line.startswith(text))

    def wait_count(self, text, count, bound):
        end = time.monotonic() + bound
        while time.monotonic() < end and self.process.poll() is None:
            if self.count(text) >= count:
                return time.monotonic()
            time.sleep(0.01)
        return None

    def memory(self):
        """The peak resident memory of its processes, each one's own peak
        summed, and the peak of their proportional memory at once, sampled."""
        resident = sum(kilobytes(f"/proc/{p}/status", "VmHWM") for p in process_tree(self.process.pid))
        self.sampling = False
        self.sampler.join()
        return max(resident, self.peak_resident) / 1024, self.peak_proportional / 1024

    def quit(self):
        subprocess.run([RELOAD, "--pid", str(self.process.pid), ID_APP_EXIT, "0"], env=ENV, stdout=subprocess.DEVNULL)
        try:
            self.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def previewer_start(scene):
    """Start to first frame, the start-up's steps, and the peak memory once
    the spare page is up too (it is part of every session)."""
    run = Watched([PELORINPR, scene])
    run.wait_count("pelorin-player: drawn", 1, 600)
    # A spare page made at start (a few seconds after the first) counts too.
    run.wait_count("pelorin-player: ready", 2, 6)
    time.sleep(1)
    steps = {name: run.first(text) for name, text in STEPS}
    resident, proportional = run.memory()
    run.quit()
    return {"first frame (s)": steps["first frame drawn"], "peak resident, all processes (MB)": resident,
            "peak proportional, all processes (MB)": proportional}, steps


def view3dscene_start(scene):
    shot = os.path.join(WORK, "shot.png")
    run = Watched(["view3dscene", scene, "--screenshot", "0", shot])
    # One process: the kernel's account of its peak is exact, where samples
    # of a short run may miss it.
    _, status, usage = os.wait4(run.process.pid, 0)
    elapsed = time.monotonic() - run.start
    run.process.returncode = os.waitstatus_to_exitcode(status)
    _, proportional = run.memory()
    resident = usage.ru_maxrss / 1024
    if run.process.returncode != 0:
        return {}
    return {"first frame (s)": elapsed, "peak resident, all processes (MB)": resident,
            "peak proportional, all processes (MB)": proportional}


def window_of(pid):
    window = ""
    while not window:
        window = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", "^Pelorin"],
                                capture_output=True, text=True).stdout.split("\n")[0]
    return window


def previewer_use(scene):
    """Frame rate while navigating, idle CPU, and a reload, in one session."""
    run = Watched([PELORINPR, scene])
    figures = {}
    if run.wait_count("pelorin-player: drawn", 1, 600) is None:
        run.quit()
        return figures
    window = window_of(run.process.pid)
    subprocess.run(["xdotool", "windowsize", "--sync", window, "800", "600"])
    time.sleep(2)
    pids = process_tree(run.process.pid)
    before = cpu_seconds(pids)
    time.sleep(5)
    figures["idle CPU (% of a core)"] = (cpu_seconds(pids) - before) / 5 * 100
    geometry = dict(line.split("=") for line in subprocess.run(
        ["xdotool", "getwindowgeometry", "--shell", window], capture_output=True, text=True).stdout.split())
    x, y = int(geometry["X"]) + 400, int(geometry["Y"]) + 300
    seen = run.count("pelorin-player: fps")
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "mousedown", "1"])
    for step in range(60):
        subprocess.run(["xdotool", "mousemove", str(x + (step % 20) * 10), str(y + (step % 10) * 5)])
        time.sleep(0.1)
    subprocess.run(["xdotool", "mouseup", "1"])
    with run.lock:
        rates = [float(line.split()[-1]) for _, line in run.lines if line.startswith("pelorin-player: fps")]
    figures["frames/s navigating"] = max(rates[seen:], default=None)
    for reload, name in enumerate(("first reload to redrawn (s)", "next reload to redrawn (s)"), start=1):
        # Whatever spare page the player makes for it is given time to come.
        run.wait_count("pelorin-player: ready", reload + 1, 6)
        asked = time.monotonic()
        subprocess.run([RELOAD, "--pid", str(run.process.pid), ID_FILE_RELOAD, "0"], env=ENV,
                       stdout=subprocess.DEVNULL)
        redrawn = run.wait_count("pelorin-player: drawn", reload + 1, 600)
        figures[name] = redrawn - asked if redrawn else None
    run.memory()
    run.quit()
    return figures


def number(value, width=9):
    return f"{value:{width}.3f}" if value is not None else f"{'n/a':>{width}}"


def compare(name, scene, have_view3dscene):
    previewer_start(scene)
    if have_view3dscene:
        view3dscene_start(scene)
    ours, theirs, timelines = [], [], []
    for _ in range(ROUNDS):
        figures, steps = previewer_start(scene)
        ours.append(figures)
        timelines.append(steps)
        if have_view3dscene:
            theirs.append(view3dscene_start(scene))
    print(f"\n{name}: {os.path.basename(scene)} (median of {ROUNDS} after one unmeasured run each)")
    ratios = {}
    for key in ours[0]:
        mine = statistics.median([f[key] for f in ours if f.get(key) is not None] or [0]) or None
        reference = statistics.median([f[key] for f in theirs if f.get(key)] or [0]) or None
        line = f"  {key:38} previewer {number(mine)}"
        if mine and reference:
            ratios[key] = mine / reference
            line += f"   view3dscene {number(reference)}   ratio {mine / reference:.2f}"
        print(line, flush=True)
    print("  previewer start-up, seconds from process start (median):")
    for step, _ in STEPS:
        print(f"    {step:36} {number(statistics.median([t[step] for t in timelines if t[step] is not None] or [0]))}")
    for key, value in previewer_use(scene).items():
        print(f"  {key:38} previewer {number(value)}", flush=True)
    return ratios


def saved_to_redrawn(run, path, triangles, **change):
    """Writes the scene as an editor saves it and waits for the frame drawn
    after the reload the save brings."""
    drawn = run.count("pelorin-player: drawn")
    grid_scene(path + ".new", triangles, **change)
    saved = time.monotonic()
    os.replace(path + ".new", path)
    redrawn = run.wait_count("pelorin-player: drawn", drawn + 1, 600)
    return redrawn - saved if redrawn else None


def large_reload(path, triangles):
    grid_scene(path, triangles)
    run = Watched([PELORINPR, path])
    first = run.wait_count("pelorin-player: drawn", 1, 600)
    # Both measured saves find a spare page waiting, as an author's saves
    # after the first do: a save that changes nothing comes first, and each
    # save waits for the spare the one before brought.
    saved_to_redrawn(run, path, triangles)
    run.wait_count("pelorin-player: ready", 3, 60)
    colour = saved_to_redrawn(run, path, triangles, colour="0.2 0.5 0.9")
    run.wait_count("pelorin-player: ready", 4, 60)
    geometry = saved_to_redrawn(run, path, triangles, colour="0.2 0.5 0.9", lift=0.25)
    resident, proportional = run.memory()
    run.quit()
    print(f"\n{triangles} triangles: {os.path.basename(path)} (the previewer alone)")
    print(f"  {'first frame (s)':38} previewer {number(first - run.start if first else None)}")
    print(f"  {'save of a colour to redrawn (s)':38} previewer {number(colour)}")
    print(f"  {'save of a vertex to redrawn (s)':38} previewer {number(geometry)}")
    print(f"  {'peak resident, all processes (MB)':38} previewer {number(resident)}")
    print(f"  {'peak proportional, all processes (MB)':38} previewer {number(proportional)}")
    if colour and geometry:
        print(f"  {'colour save / vertex save':38} ratio {colour / geometry:.2f}   goal at most 0.50")
    return colour / geometry if colour and geometry else None


def main():
    have_view3dscene = shutil.which("view3dscene") is not None
    small = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples", "box.x3d")
    grid = os.path.join(WORK, "grid10000.x3d")
    made = grid_scene(grid, 10**4)
    goals = [("first frame (s)", 1.0), ("peak resident, all processes (MB)", 2.0),
             ("peak proportional, all processes (MB)", 2.0)]
    summary = [("small", compare("small", small, have_view3dscene)),
               (f"{made} triangles", compare(f"{made} triangles", grid, have_view3dscene))]
    large = os.path.join(WORK, "grid1000000.x3d")
    colour_ratio = large_reload(large, 10**6)
    print("\nratios, previewer / view3dscene (goal):")
    for name, ratios in summary:
        print(f"  {name:18}" + "".join(f"   {key.split(',')[0]} {ratios[key]:.2f} (<= {goal:.1f})"
                                       for key, goal in goals if key in ratios))
    if colour_ratio is not None:
        print(f"  {'1e6 triangles':18}   colour save / vertex save {colour_ratio:.2f} (<= 0.50)")


main()
