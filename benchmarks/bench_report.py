"""The benchmark's figures as a plain-text report."""


def show(figures):
    seconds = figures["seconds"]
    print("\nnice %d; load average (1 min) %.1f before, %.1f after" % (
        figures["nice"], figures["load before"][0], figures["load after"][0]))
    for label, usage in figures.get("usage", {}).items():
        floor = usage["yardstick"]
        print("\n%s: CPU and peak memory over %.0f s of wall time (median):" % (label, seconds))
        for name, found in usage.items():
            print("  %-13s %6.2f CPU s (%4.1f %% of a core, %.2fx the yardstick)"
                  "   %6.1f MiB (%+.1f MiB)" % (
                      name, found["cpu s"], 100 * found["cpu s"] / seconds,
                      found["cpu s"] / floor["cpu s"], found["peak MiB"],
                      found["peak MiB"] - floor["peak MiB"]))
    for label, frames in figures.get("frames", {}).items():
        print("\n%s: frame pacing (frame to frame, ms; work = BeginDrawing to EndDrawing, ms):" %
              label)
        for group, found in frames["pacing"].items():
            if found is None:
                print("  %-9s no frames" % group)
                continue
            print("  %-9s %5d frames %5.2f fps  median %5.2f  p99 %5.2f  longest %6.2f"
                  "  >20 ms: %d  >33 ms: %d" % (
                      group, found["frames"], found["mean fps"], found["median ms"],
                      found["p99 ms"], found["longest ms"], found["over 20 ms"],
                      found["over 33 ms"]))
            print("  %-9s work median %.3f  p99 %.3f  longest %.3f;  late wake-up p99 %.3f;"
                  "  frames over 20 ms by longest part: %s" % (
                      "", found["work median ms"], found["work p99 ms"], found["work longest ms"],
                      found["late wake-up p99 ms"], ", ".join(
                          "%s %d" % item for item in found["slow frames by cause"].items())))
        print("%s: start-up of quarnet_paced (median, ms):" % label)
        for key, value in frames["start-up"].items():
            print("  %-72s %8.1f" % (key, value))
