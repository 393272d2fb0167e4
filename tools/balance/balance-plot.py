#!/usr/bin/python3
"""Plots of an orvane-balance run: balance-plot.py DIR reads DIR/milestones.csv and writes
DIR/level-by-play-time.{svg,png} (level against play time, one line per ending with its range
over seeds, and the breaks between sessions from DIR/sessions.csv) and DIR/play-time-per-level.{svg,png} (play time spent at each level, bars)."""
import csv
import statistics
import sys
from collections import defaultdict
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

COLOURS = {"A": "#d1495b", "B": "#4f6d9a", "C": "#e8a33d", "D": "#3a9d6a"}
FIRST_LEVEL, LAST_LEVEL = 1, 7


def read(path):
    # runs[ending][seed] = {level: play hours, "ending": play hours}
    runs = defaultdict(lambda: defaultdict(dict))
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            key = row["level"] if row["level"] == "ending" else int(row["level"])
            runs[row["ending"]][int(row["seed"])][key] = float(row["play_seconds"]) / 3600.0
    return runs


def steps(run):
    """Play hours at which each level was reached, level 1 at 0, the ending as one step more."""
    points = [(0.0, FIRST_LEVEL)] + [(run[l], l) for l in range(FIRST_LEVEL + 1, LAST_LEVEL + 1) if l in run]
    if "ending" in run:
        points.append((run["ending"], LAST_LEVEL + 1))
    return points


def save(fig, out, name):
    for ext in ("svg", "png"):
        fig.savefig(out / f"{name}.{ext}", dpi=120, bbox_inches="tight")
    plt.close(fig)


def unit_of(runs):
    """Minutes for a short game, hours for a long one."""
    longest = max((max(run.values()) for seeds in runs.values() for run in seeds.values()), default=0.0)
    return (60.0, "minutes") if longest < 3 else (1.0, "hours")


def session_ends(path):
    """Median play hours at which session 1, 2 ... ended, over every finished run."""
    ends = defaultdict(list)
    if path.exists():
        with open(path, newline="") as f:
            for row in csv.DictReader(f):
                ends[int(row["session"])].append(float(row["end_play_seconds"]) / 3600.0)
    return [statistics.median(ends[k]) for k in sorted(ends)]


def level_by_play_time(runs, out, note, ends):
    scale, unit = unit_of(runs)
    fig, ax = plt.subplots(figsize=(9, 5.5))
    # The last session ends with the ending itself: only the breaks between sessions are drawn.
    for k, hours in enumerate(ends[:-1]):
        ax.axvline(hours * scale, color="#999999", linestyle=":", linewidth=1,
                   label="end of a session (median)" if k == 0 else None)
    endings = sorted(runs)
    for i, ending in enumerate(endings):
        seeds = runs[ending]
        # The endings run close together: each is lifted a little so all four stay visible.
        lift = (i - (len(endings) - 1) / 2) * 0.08
        at = defaultdict(list)
        for run in seeds.values():
            for hours, level in steps(run):
                at[level].append(hours * scale)
        levels = sorted(at)
        med = [statistics.median(at[l]) for l in levels]
        ys = [l + lift for l in levels]
        colour = COLOURS.get(ending)
        ax.step(med, ys, where="post", color=colour, linewidth=1.8,
                label=f"ending {ending} (median of {len(seeds)} seeds)")
        lows = [m - min(at[l]) for m, l in zip(med, levels)]
        highs = [max(at[l]) - m for m, l in zip(med, levels)]
        ax.errorbar(med, ys, xerr=[lows, highs], fmt="o", markersize=3, color=colour, capsize=3, elinewidth=1)
        ax.plot(med[-1], ys[-1], marker="*", markersize=13, color=colour)
    ax.set_yticks(range(FIRST_LEVEL, LAST_LEVEL + 2))
    ax.set_yticklabels([str(l) for l in range(FIRST_LEVEL, LAST_LEVEL + 1)] + ["ending"])
    ax.set_xlabel(f"play time ({unit}; time away not counted)")
    ax.set_ylabel("level reached")
    ax.set_title("Level against play time, per ending (whiskers: range over seeds)")
    ax.grid(True, alpha=0.3)
    ax.legend(loc="lower right")
    fig.text(0.01, -0.02, note, fontsize=8, color="#555555")
    save(fig, out, "level-by-play-time")


def play_time_per_level(runs, out, note):
    scale, unit = unit_of(runs)
    endings = sorted(runs)
    labels = [f"level {l}" for l in range(FIRST_LEVEL, LAST_LEVEL + 1)]
    width = 0.8 / max(1, len(endings))
    fig, ax = plt.subplots(figsize=(10, 5.5))
    for i, ending in enumerate(endings):
        med, err_low, err_high = [], [], []
        for level in range(FIRST_LEVEL, LAST_LEVEL + 1):
            spans = []
            for run in runs[ending].values():
                start = 0.0 if level == FIRST_LEVEL else run.get(level)
                end = run.get(level + 1) if level < LAST_LEVEL else run.get("ending")
                if start is not None and end is not None:
                    spans.append((end - start) * scale)
            m = statistics.median(spans) if spans else 0.0
            med.append(m)
            err_low.append(m - min(spans) if spans else 0.0)
            err_high.append(max(spans) - m if spans else 0.0)
        xs = [x + (i - (len(endings) - 1) / 2) * width for x in range(len(labels))]
        ax.bar(xs, med, width, color=COLOURS.get(ending), label=f"ending {ending}",
               yerr=[err_low, err_high], capsize=3, error_kw={"elinewidth": 1, "alpha": 0.7})
    ax.set_xticks(range(len(labels)))
    ax.set_xticklabels(labels)
    ax.set_ylabel(f"play time at the level ({unit})")
    ax.set_xlabel("level (level 7 ends with the ending's scene)")
    ax.set_title("Play time spent at each level, per ending (median; whiskers: range over seeds)")
    ax.grid(True, axis="y", alpha=0.3)
    ax.legend()
    fig.text(0.01, -0.02, note, fontsize=8, color="#555555")
    save(fig, out, "play-time-per-level")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: balance-plot.py DIR")
    out = Path(sys.argv[1])
    runs = read(out / "milestones.csv")
    if not runs:
        sys.exit(f"balance-plot.py: no finished run in {out / 'milestones.csv'}")
    note_file = out / "model.txt"
    note = note_file.read_text().strip() if note_file.exists() else ""
    level_by_play_time(runs, out, note, session_ends(out / "sessions.csv"))
    play_time_per_level(runs, out, note)


if __name__ == "__main__":
    main()
