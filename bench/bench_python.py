#!/usr/bin/env python3
"""The Python module against the C++ convenience layer, in the same run:
COUNT get_node calls and COUNT property sets on one node of a memory: session,
from Python (zel) and from C++ (python_peer, zel::submitAndWait). Prints the
ratio table with its target, as the other benchmark programs do; no assertion.

    bench_python.py --peer BUILD/bench/python_peer [--count N]
(with the module's folder on PYTHONPATH; ZEL_BENCH_SMOKE=1: a small count)"""
import argparse
import os
import statistics
import subprocess
import time

import zel

TARGET = 3.0


def ns_per_call(count, body):
    start = time.perf_counter_ns()
    for i in range(count):
        body(i)
    return (time.perf_counter_ns() - start) / count


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--peer", required=True)
    smoke = os.environ.get("ZEL_BENCH_SMOKE", "0") not in ("", "0")
    parser.add_argument("--count", type=int, default=200 if smoke else 10000)
    args = parser.parse_args()

    # Rounds alternate between the two sides, so that a busy machine slows
    # both alike; each side's median round counts.
    rounds = {"python": {"get_node": [], "set_properties": []}, "cpp": {"get_node": [], "set_properties": []}}
    with zel.open("memory:") as s:
        node = s.create_folder(s.node_at("/Evening News/Footage"), "Bench")
        for _ in range(1 if smoke else 5):
            peer = subprocess.run([args.peer, str(args.count)], check=True, capture_output=True, text=True).stdout
            for name, ns in (line.split() for line in peer.splitlines()):
                rounds["cpp"][name].append(float(ns))
            rounds["python"]["get_node"].append(ns_per_call(args.count, lambda i: s.get_node(node)))
            rounds["python"]["set_properties"].append(
                ns_per_call(args.count, lambda i: s.set_properties(node, {"Tape": f"T{i}"})))
    python = {name: statistics.median(times) for name, times in rounds["python"].items()}
    cpp = {name: statistics.median(times) for name, times in rounds["cpp"].items()}

    print(f"{'feature':32} {'ns/item':>10}   {'baseline':32} {'ns/item':>10}   ratio")
    for name in ("get_node", "set_properties"):
        ratio = python[name] / cpp[name]
        print(f"{'python/' + name + '/' + str(args.count):32} {python[name]:10.0f}   "
              f"{'c++/' + name + '/' + str(args.count):32} {cpp[name]:10.0f}   {ratio:.2f}x peer")
        if smoke:
            print(f"  target <= {TARGET:.2f}x: not judged at smoke sizes (python {name} against C++)")
        else:
            verdict = "PASS" if ratio <= TARGET else "FAIL"
            print(f"  target <= {TARGET:.2f}x: {verdict} (python {name} against C++, {ratio:.2f}x)")


if __name__ == "__main__":
    main()
