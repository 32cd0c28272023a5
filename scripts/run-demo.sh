#!/usr/bin/env bash
# Sets up, builds and runs the panel on the demo data root (demo/): a small
# house of four rooms, answered by simulated devices on loopback. With no
# display the panel runs under Xvfb, saves screenshots of its home page and of
# the first room's zone page and exits. The video client Vidalko runs beside
# it (demo/vidalko/); the library's videos and online-TV channels are clips
# ffmpeg makes at set-up, the channels served on 127.0.0.1:8092. Only the
# programs the demo runs are built (the panel with every module its pages
# load), no test.
set -euo pipefail
usage() {
  cat <<'USAGE'
usage: scripts/run-demo.sh [--help] [-j N | --jobs N]
Sets up, builds and runs the panel on a fresh demo data root (demo/) with the
demo house's simulated devices on 127.0.0.10 and the video client Vidalko on
127.0.0.20; the media library's videos and channels are clips ffmpeg makes,
the channels served on 127.0.0.1:8092. On a display the panel runs full
screen (hold the project logo at the top right to leave it); without one
it runs under Xvfb and saves demo/home.png, demo/zone-before.png,
demo/zone.png and a picture of each macro, security, communication and
settings page, of the multi-zone player page and its dialogs, and of the
general music page (demo/page-ID.png). Builds only the programs the demo runs
(the panel with every module its pages load, the video client, busdev,
tessaro-mkdb, skingen and tessaro-demo-pictures).

  -j N, --jobs N  build jobs (default: the number of CPUs)
  -h, --help      this text

Environment: TESSARO_PORT  the bus port (default 6000).
USAGE
}
jobs="$(nproc)"
number() { [[ "$2" =~ ^[1-9][0-9]*$ ]] || { echo "run-demo.sh: $1 needs a positive number" >&2; exit 2; }; }
while [ $# -gt 0 ]; do
  case "$1" in
    -h | --help) usage; exit 0 ;;
    -j | --jobs)
      [ $# -ge 2 ] || { echo "run-demo.sh: $1 needs a value" >&2; exit 2; }
      number "$1" "$2"; jobs="$2"; shift 2 ;;
    -j?*) number -j "${1#-j}"; jobs="${1#-j}"; shift ;;
    *)
      echo "run-demo.sh: unknown option or argument: $1" >&2
      usage >&2
      exit 2
      ;;
  esac
done
cd "$(dirname "$0")/.."
# Qt wants a private runtime folder (mode 0700, owned by this user): the
# session's own when it is one, else a fresh one, removed at the end.
sim="" client="" cameras="" info="" tv="" runtime=""
cleanup() {
  local pid
  for pid in $sim $client $cameras $info $tv; do kill "$pid" 2>/dev/null || true; done
  [ -z "$runtime" ] || rm -rf "$runtime"
}
trap cleanup EXIT
if [ -z "${XDG_RUNTIME_DIR-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ] || [ ! -O "$XDG_RUNTIME_DIR" ] ||
   [ "$(stat -c %a "$XDG_RUNTIME_DIR")" != 700 ]; then
  runtime="$(mktemp -d)"
  chmod 700 "$runtime"
  export XDG_RUNTIME_DIR="$runtime"
fi
# The panel's target builds the modules its pages load (the charts, sounds,
# web views, feeds' download, video preview) with it.
bash scripts/build.sh -j "$jobs" --target tessaro --target vidalko --target busdev --target tessaro-mkdb \
  --target skingen --target tessaro-demo-pictures
repo="$PWD"
root="$repo/demo"
port="${TESSARO_PORT:-6000}"
bin="$repo/build"

# A fresh demo data root every run.
rm -rf "$root"
# The installation's security and settings PINs (README.md): stored only as their hashes.
printf '1234\n' | "$bin/tools/mkdb/tessaro-mkdb" --root "$root" --security-pin-file - \
  --settings-pin-file <(printf '2580\n') >/dev/null
sqlite3 -bail "$root/Database/DB.db" < assets/demo/house.sql
mkdir -p "$root/Language" "$root/Database/Config"
cp assets/language/English.ini "$root/Language/English.ini"
printf '[Language]\nLanguage=1\n' > "$root/Language/Default.ini"
cp assets/demo/names.ini "$root/Database/Config/English.ini"
QT_QPA_PLATFORM=offscreen "$bin/tools/skingen/skingen" "$root" 2>/dev/null
QT_QPA_PLATFORM=offscreen "$bin/tools/demohouse/tessaro-demo-pictures" "$root" 2>/dev/null
QT_QPA_PLATFORM=offscreen "$bin/apps/tessaro/tessaro" --write-design-positions "$root/FormsDesignPosition" 2>/dev/null
# The music tile opens the multi-zone player's page (players 1/90 and 1/91).
printf '[MusicSystem]\nMusicSystem=2\n' > "$root/Database/Audio.ini"
# The music databases the program ships (made by the build from SQL text),
# for the music settings' backup and NUVO defaults.
bash scripts/build.sh -j "$jobs" --target tessaro_music_assets >/dev/null
mkdir -p "$root/Default music settings"
cp -r "$bin/assets/Default music settings/." "$root/Default music settings/"
echo "Demo data root ready: $root"

# The video client's own data root: its database, its settings (subnet 1,
# device 80, address 127.0.0.20, the share \\demo\videos mounted at
# demo/vidalko/videos), a clip and a channel already filed (their files are
# made below), and command rows that dim the first light while a video plays
# and bring it back when it stops.
vroot="$root/vidalko"
mkdir -p "$vroot/config" "$vroot/videos"
sqlite3 -bail "$vroot/config/DB.db" < core/data/schema/video_client.sql
sqlite3 -bail "$vroot/config/DB.db" <<'SQL'
CREATE TABLE OnlineTVListNeeded(ID Integer, Status byte default 0 not null, primary key(ID));
INSERT INTO VideoListNeeded (VideoID, Status) VALUES (1, 1);
INSERT INTO OnlineTVListNeeded (ID, Status) VALUES (1, 1);
INSERT INTO CMD_of_control (PlayTypeID, OrderID, SubNetID, DeviceID, CommandTypeID, FirstParameter,
  SecondParameter, ThirdParameter, DelaySecond) VALUES (3, 1, 1, 12, 4, 1, 30, 0, 0), (1, 1, 1, 12, 4, 1, 100, 0, 0);
SQL
printf '[SubnetID]\nSubnetID=1\n[DeviceID]\nDeviceID=80\n[ip]\nip=127.0.0.20\nRepeateVideo=2\nrepeate=2\n[SharedFolders]\n\\\\demo\\videos=%s\n' \
  "$vroot/videos" > "$vroot/config/System.ini"
printf '[1]\nVideoName=Demo clip\nVideoPath=\\\\demo\\videos\\Movies\\Drama\\Demo clip.mp4\n' > "$vroot/config/Videolist.ini"
printf '[1]\nName=Demo channel\nURL=http://127.0.0.1:8092/6.ts\n' > "$vroot/config/OnlineTVList.ini"
echo "Video client data root ready: $vroot"

# The panel's media library: a few video folders with covers, online-TV
# channels and the demo's Vidalko as a target machine; the share the videos lie
# on is mounted where the video client plays it from, so an import works.
mkdir -p "$root/Video"
sqlite3 -bail "$root/Database/Video/Video.db" < assets/demo/media.sql
printf '[SharedFolders]\n\\\\demo\\videos=%s\n' "$vroot/videos" > "$root/Video/Shares.ini"

# The house's devices answer from 127.0.0.10 (with a blank RS232 gateway at 1/44
# for the music settings' gateway groups and NUVO defaults).
"$bin/tools/busdev/busdev" --ip 127.0.0.10 --port "$port" \
  --device dimmer:1:12:4 --device dimmer:1:13:4 --device scene:1:20 --device curtain:1:30:2 \
  --device ac:1:40 --device sensor:1:50:4 \
  --device ac:1:41 --device switch:1:60 \
  --device inputs:1:51 --device sensor:1:52:2 \
  --device dimmer:1:14:4 --device power:1:62 --device power:1:63 --device command:1:70 \
  --device security:1:65 \
  --device demoplayer:1:90 --device demoplayer:1:91 \
  --device meter:1:66:8100 \
  --device nuvo:1:75 --device rs232:1:44 >/dev/null &
sim=$!

# A clip for every video of the library, where its share path points
# (\\demo\videos\Movies\NAME is demo/vidalko/videos/Movies/NAME), and a stream for every
# online-TV channel, served from demo/tv on 127.0.0.1:8092: made here by
# ffmpeg, each with its name on the picture, ten seconds of test pictures and
# a tone. Without ffmpeg there are no clips; without ffmpeg or Python the
# channels, which could not play, leave the demo.
font="$(fc-match -f '%{file}' 'Liberation Sans' 2>/dev/null || true)"
# (grep reads the whole list: grep -q would break ffmpeg's pipe, a failure under pipefail)
ffmpeg -hide_banner -filters 2>/dev/null | grep ' drawtext ' >/dev/null || font=""
pictures=(testsrc smptehdbars testsrc2 pal75bars rgbtestsrc yuvtestsrc)
made=0
clip() { # FILE TITLE then ffmpeg's output options: ten seconds of pictures and a tone
  local file="$1" title="$2" text=()
  shift 2
  if [ -n "$font" ]; then
    printf '%s' "$title" > "$file.title"
    text=(-vf "drawtext=fontfile=$font:textfile=$file.title:fontsize=32:fontcolor=white:box=1"\
":boxcolor=black@0.6:boxborderw=10:x=(w-text_w)/2:y=h-text_h-30")
  fi
  ffmpeg -nostdin -v error -y -f lavfi -i "${pictures[made % ${#pictures[@]}]}=duration=10:size=640x360:rate=25" \
    -f lavfi -i "sine=frequency=$((330 + 55 * (made % 8))):duration=10" "${text[@]}" -pix_fmt yuv420p "$@" \
    -shortest "$file"
  rm -f "$file.title"
  made=$((made + 1))
}
if command -v ffmpeg >/dev/null; then
  while IFS='|' read -r name path; do
    file="${path#\\\\demo\\videos\\}"
    file="${file//\\//}" # the share's folders are folders below demo/vidalko/videos
    [ "$file" != "$path" ] && [ -n "$file" ] && [[ "$file" != /* && "/$file/" != */../* ]] || continue
    mkdir -p "$(dirname "$vroot/videos/$file")"
    clip "$vroot/videos/$file" "$name" -c:v mpeg4 -c:a aac
  done < <(sqlite3 -bail "$root/Database/Video/Video.db" \
             "SELECT VideoName, VideoNetPath FROM Video_Info ORDER BY VideoID")
else
  echo "run-demo.sh: no ffmpeg: the library's videos have no clips and cannot play" >&2
fi
if command -v ffmpeg >/dev/null && command -v python3 >/dev/null; then
  mkdir -p "$root/tv"
  while IFS='|' read -r name url; do
    file="${url#http://127.0.0.1:8092/}"
    [ "$file" != "$url" ] && [[ "$file" =~ ^[A-Za-z0-9._-]+$ ]] || continue
    clip "$root/tv/$file" "$name" -c:v mpeg2video -c:a mp2 -f mpegts
  done < <(sqlite3 -bail "$root/Database/Video/Video.db" "SELECT TVName, URL FROM OnlineTV_Info ORDER BY ID")
  python3 -m http.server 8092 --bind 127.0.0.1 --directory "$root/tv" >/dev/null 2>&1 &
  tv=$!
else
  sqlite3 -bail "$root/Database/Video/Video.db" "DELETE FROM OnlineTV_Info"
  sqlite3 -bail "$vroot/config/DB.db" "DELETE FROM OnlineTVListNeeded"
  : > "$vroot/config/OnlineTVList.ini"
  echo "run-demo.sh: no ffmpeg or no Python: the demo has no online-TV channels" >&2
fi
echo "Made $made clips with ffmpeg."

# The video client beside the panel, at 127.0.0.20 on the same port; its
# messages go to demo/vidalko/vidalko.log.
vargs=(--root "$vroot" --port "$port" --local-ips 127.0.0.20)
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  "$bin/apps/vidalko/vidalko" "${vargs[@]}" 2>"$vroot/vidalko.log" &
  client=$!
  # Two windows open on the display. Vidalko's window is made again when its
  # player's picture comes in (after it has shown), which brings it to the
  # front; the panel starts after that, so that it is the window in front
  # (without a window manager nothing else decides).
  for _ in $(seq 100); do # at most about 10 s
    if grep -q "player ready" "$vroot/vidalko.log" 2>/dev/null || ! kill -0 "$client" 2>/dev/null; then break; fi
    sleep 0.1
  done
else
  QT_QPA_PLATFORM=offscreen "$bin/apps/vidalko/vidalko" "${vargs[@]}" --null-output --no-dialogs 2>"$vroot/vidalko.log" &
  client=$!
fi

# The voice messages of the house: a few seconds of silence each, 8-bit mono
# PCM at 11025 samples a second.
le32() { # four bytes of a number, least significant first
  printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255))
}
mkdir -p "$root/Message"
for message in "Welcome home:4" "Groceries:2"; do
  name="${message%%:*}" bytes=$(( ${message##*:} * 11025 ))
  {
    printf 'RIFF'; printf "$(le32 $((bytes + 36)))"
    printf 'WAVEfmt '; printf "$(le32 16)\\x01\\x00\\x01\\x00$(le32 11025)$(le32 11025)\\x01\\x00\\x08\\x00"
    printf 'data'; printf "$(le32 "$bytes")"
    head -c "$bytes" /dev/zero | tr '\0' '\200'
  } > "$root/Message/$name.wav"
done

# The cameras' own pages on 127.0.0.1:8090 (when Python is at hand).
if command -v python3 >/dev/null; then
  python3 -m http.server 8090 --bind 127.0.0.1 --directory assets/demo/cameras >/dev/null 2>&1 &
  cameras=$!
fi
# The community pages' links and the weather feeds on 127.0.0.1:8091.
if command -v python3 >/dev/null; then
  python3 -m http.server 8091 --bind 127.0.0.1 --directory assets/demo/info >/dev/null 2>&1 &
  info=$!
fi
# The cameras page's browser (Chromium) refuses to run as root with its sandbox.
if [ "$(id -u)" -eq 0 ]; then
  export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-background-networking --disable-component-update --disable-sync --no-first-run"
fi

args=(--root "$root" --port "$port")
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  "$bin/apps/tessaro/tessaro" "${args[@]}"
else
  # A display of its own for each picture, and no desktop session: no D-Bus
  # session bus is asked for either (Qt would ask D-Bus to launch one on each
  # display, which can hang).
  [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || export DBUS_SESSION_BUS_ADDRESS=disabled:
  echo "No display: running the panel under Xvfb for a screenshot of the home page."
  xvfb-run -a -s "-screen 0 1024x768x24" \
    "$bin/apps/tessaro/tessaro" "${args[@]}" --no-dialogs --screenshot "$root/home.png"
  echo "Opening the first room's zone page and touching its first light:"
  xvfb-run -a -s "-screen 0 1024x768x24" \
    "$bin/apps/tessaro/tessaro" "${args[@]}" --no-dialogs --room 1 --room-screenshot "$root/zone.png"
  echo "The macro, security and communication pages:"
  for page in macro.buttons macro.lighting macro.ac-presets macro.appliances macro.security \
              com.meters com.meters.electricity com.voice-messages com.intercom macro.cameras \
              com.reminders com.photos com.community com.home-status com.community.notices \
              com.community.news com.community.service com.community.weather settings.video com.video; do
    xvfb-run -a -s "-screen 0 1024x768x24" \
      "$bin/apps/tessaro/tessaro" "${args[@]}" --no-dialogs --page-screenshot "$page=$root/page-$page.png" ||
      echo "run-demo.sh: the page $page could not be shown" >&2
  done
  echo "The settings pages (the demo's settings PIN is 2580):"
  for page in settings.pin settings.hub settings.password settings.lighting-macro settings.rooms settings.room-devices \
              settings.device-config; do
    xvfb-run -a -s "-screen 0 1024x768x24" \
      "$bin/apps/tessaro/tessaro" "${args[@]}" --no-dialogs --page-screenshot "$page=$root/page-$page.png" ||
      echo "run-demo.sh: the page $page could not be shown" >&2
  done
  echo "The multi-zone player page and its zone, source and mode dialogs:"
  for page in music.multi-zone music.multi-zone.zone music.multi-zone.source music.multi-zone.mode; do
    xvfb-run -a -s "-screen 0 1024x768x24" \
      "$bin/apps/tessaro/tessaro" "${args[@]}" --no-dialogs --page-screenshot "$page=$root/page-$page.png" ||
      echo "run-demo.sh: the page $page could not be shown" >&2
  done
  echo "The general music page (music system 1 for its picture) and the music settings:"
  printf '[MusicSystem]\nMusicSystem=1\n' > "$root/Database/Audio.ini"
  for page in music.general settings.music-choice settings.music.multi-zone settings.music.multi-zone.edit \
              settings.music; do
    xvfb-run -a -s "-screen 0 1024x768x24" \
      "$bin/apps/tessaro/tessaro" "${args[@]}" --no-dialogs --page-screenshot "$page=$root/page-$page.png" ||
      echo "run-demo.sh: the page $page could not be shown" >&2
  done
  printf '[MusicSystem]\nMusicSystem=2\n' > "$root/Database/Audio.ini"
  echo "The power meter, community link, home-page, language and cursor settings:"
  for page in settings.power-meter settings.community settings.customization settings.language settings.cursor; do
    xvfb-run -a -s "-screen 0 1024x768x24" \
      "$bin/apps/tessaro/tessaro" "${args[@]}" --no-dialogs --page-screenshot "$page=$root/page-$page.png" ||
      echo "run-demo.sh: the page $page could not be shown" >&2
  done
  echo "The security, macro button, camera and appliance settings and their dialogs:"
  for page in settings.security settings.security.mode settings.macro-buttons settings.macro-buttons.setup \
              settings.cameras settings.appliances settings.appliances.setup; do
    xvfb-run -a -s "-screen 0 1024x768x24" \
      "$bin/apps/tessaro/tessaro" "${args[@]}" --no-dialogs --page-screenshot "$page=$root/page-$page.png" ||
      echo "run-demo.sh: the page $page could not be shown" >&2
  done
  echo "The AC panel settings (the centralized AC control):"
  for page in settings.ac; do
    xvfb-run -a -s "-screen 0 1024x768x24" \
      "$bin/apps/tessaro/tessaro" "${args[@]}" --no-dialogs --page-screenshot "$page=$root/page-$page.png" ||
      echo "run-demo.sh: the page $page could not be shown" >&2
  done
  echo "The curtain, on/off device and sensor dialogs of the device configuration page:"
  for page in settings.curtain-dialog settings.onoff-dialog settings.sensor-dialog \
              settings.four-input-sensor-dialog; do
    xvfb-run -a -s "-screen 0 1024x768x24" \
      "$bin/apps/tessaro/tessaro" "${args[@]}" --no-dialogs --page-screenshot "$page=$root/page-$page.png" ||
      echo "run-demo.sh: the page $page could not be shown" >&2
  done
fi
