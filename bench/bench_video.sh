#!/usr/bin/env bash
# Full-screen playback of a 30 s 1080p H.264 video at 30 frames a second on a
# 1920 x 1080 X server of its own: the program's media player
# (build/bench/bench_video_playback) against GStreamer's own
# `gst-launch-1.0 playbin` into an X window of the same size, the same file,
# in the same run. Shows each player's process CPU time, the X server's CPU
# time during it, and the frames not drawn. Goal: at most 1.2 x GStreamer's
# CPU time, no frame dropped. The third argument picks what a camera or phone
# might have written instead, made by ffmpeg: hevc10 (HEVC Main 10), h264-10
# (H.264 High 10), vp9-10 (VP9 profile 2, 10-bit), av1-10 (AV1, 10-bit).
#   bench/bench_video.sh [build folder] [rounds] [h264|hevc10|h264-10|vp9-10|av1-10]
set -euo pipefail
build="${1:-$(cd "$(dirname "$0")/.." && pwd)/build}"
rounds="${2:-3}"
kind="${3:-h264}"
work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

video="$work/fullhd.mp4"
echo "making a 30 s 1920 x 1080 $kind video in $work"
moving_pattern=(-f lavfi -i "testsrc2=size=1920x1080:rate=30:duration=30")
case "$kind" in
  h264)
    gst-launch-1.0 -q videotestsrc num-buffers=900 pattern=smpte horizontal-speed=4 \
      ! video/x-raw,width=1920,height=1080,framerate=30/1 \
      ! x264enc speed-preset=superfast bitrate=8000 key-int-max=60 ! video/x-h264,profile=high \
      ! mp4mux ! filesink location="$video" ;;
  hevc10)
    ffmpeg -loglevel error -y "${moving_pattern[@]}" -c:v libx265 -preset superfast -pix_fmt yuv420p10le \
      -x265-params log-level=error "$video" ;;
  h264-10)
    ffmpeg -loglevel error -y "${moving_pattern[@]}" -c:v libx264 -preset superfast -pix_fmt yuv420p10le "$video" ;;
  vp9-10)
    video="$work/fullhd.webm"
    ffmpeg -loglevel error -y "${moving_pattern[@]}" -c:v libvpx-vp9 -deadline realtime -cpu-used 8 -b:v 8M \
      -pix_fmt yuv420p10le "$video" ;;
  av1-10)
    video="$work/fullhd.mkv"
    ffmpeg -loglevel error -y "${moving_pattern[@]}" -c:v libaom-av1 -usage realtime -cpu-used 8 -b:v 8M \
      -pix_fmt yuv420p10le "$video" ;;
  *) echo "unknown kind $kind" >&2; exit 2 ;;
esac

exec 3<> "$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -noreset -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb

ticks_per_s=$(getconf CLK_TCK)
# CPU seconds the X server has used so far.
xvfb_cpu() { awk -v t="$ticks_per_s" '{ printf "%.2f", ($14 + $15) / t }' "/proc/$xvfb_pid/stat"; }

run_gstreamer() {
  local before after out
  before=$(xvfb_cpu)
  out=$( { /usr/bin/time -f 'cpu %U %S' gst-launch-1.0 -v playbin uri="file://$video" audio-sink=fakesink \
           video-sink="fpsdisplaysink video-sink=ximagesink text-overlay=false sync=true" ; } 2>&1 )
  after=$(xvfb_cpu)
  local cpu dropped rendered
  cpu=$(echo "$out" | awk '/^cpu /{ printf "%.2f", $2 + $3 }')
  # The sink's count; frames the decoder skipped never reach it, so the frames
  # drawn out of 900 are shown too.
  dropped=$(echo "$out" | grep -o 'dropped: [0-9]*' | tail -n1 | awk '{ print $2 }')
  rendered=$(echo "$out" | grep -o 'rendered: [0-9]*' | tail -n1 | awk '{ print $2 }')
  printf 'gst-launch playbin   cpu %6.2f s   X server %6.2f s   dropped %s (%s frames drawn)\n' "$cpu" "$(echo "$after - $before" | bc)" "${dropped:-?}" "${rendered:-?}"
  echo "$cpu" >> "$work/gst.cpu"
}

run_lumarq() {
  local before after out
  before=$(xvfb_cpu)
  out=$(LUMARQ_BENCH_VIDEO="$video" LUMARQ_BENCH_FPS=30 "$build/bench/bench_video_playback" \
          --benchmark_filter=fullScreenPlayback --benchmark_format=json 2>/dev/null)
  after=$(xvfb_cpu)
  local cpu dropped shown
  cpu=$(echo "$out" | grep -o '"cpu_s": [0-9.e+-]*' | awk '{ printf "%.2f", $2 }')
  dropped=$(echo "$out" | grep -o '"frames_dropped": [0-9.e+-]*' | awk '{ printf "%d", $2 }')
  shown=$(echo "$out" | grep -o '"frames_shown": [0-9.e+-]*' | awk '{ printf "%d", $2 }')
  printf 'lumarq media player  cpu %6.2f s   X server %6.2f s   dropped %s (%s frames drawn)\n' "$cpu" "$(echo "$after - $before" | bc)" "$dropped" "$shown"
  echo "$cpu" >> "$work/lumarq.cpu"
}

for round in $(seq "$rounds"); do
  echo "round $round"
  run_gstreamer
  run_lumarq
done
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
gst=$(median "$work/gst.cpu")
ours=$(median "$work/lumarq.cpu")
echo "median CPU: gst-launch $gst s, lumarq $ours s, ratio $(echo "scale=2; $ours / $gst" | bc) (goal <= 1.20)"
"$build/bench/bench_video_playback" --benchmark_filter=convertFullHd 2>/dev/null | grep convertFullHd || true
