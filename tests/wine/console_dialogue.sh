#!/usr/bin/env bash
# A dialogue of the Windows program at a console under Wine: the program
# runs in a detached tmux session (a pseudo-terminal, which Wine turns into a
# console), keys are typed into it, and the screen is checked line by line.
#
#   console_dialogue.sh WINE_RUN PROGRAM [dialogue | long_lines | long_reply]
set -u
wine_run=$1 program=$2 mode=${3:-dialogue}
tmux_server="alan_console_$$"
t() { tmux -L "$tmux_server" "$@"; }
trap 't kill-server 2>/dev/null' EXIT

screen() { t capture-pane -p -J -t dialogue -S -100 | sed 's/ *$//'; }

# Waits until a screen line (wrapped lines joined) is exactly `line`.
wait_for() {
  local line=$1
  for _ in $(seq 1 300); do
    screen | grep -qxF -- "$line" && return 0
    sleep 0.2
  done
  echo "the screen never showed: $line"
  echo "-- screen"
  screen
  exit 1
}

# Wide enough that no line of these dialogues wraps (Wine's console breaks
# long lines itself).
t new-session -d -s dialogue -x 250 -y 50 \
  "'$wine_run' '$program'; echo \"status \$?\"; sleep 600" || exit 1

wait_for "acisini(derece) belirtin:(kenar,kenar,aci)"
if [ "$mode" = long_lines ]; then
  # A console line of 130 characters fits the buffer with its CR LF; one of
  # 131 is refused.
  ones=$(printf '1%.0s' $(seq 1 123))
  t send-keys -t dialogue "3,4,90,$ones" Enter
  wait_for "Ikinci ucgenin sirayla iki kenar ve ortadaki"
  t send-keys -t dialogue "5,6,30,${ones}1" Enter
  # The report's lines, from the file the Linux tests check against the
  # expected reports.
  mapfile -t report_lines <"$(dirname "$0")/console_long_line.err"
  for line in "${report_lines[@]}"; do
    line=${line%$'\r'}
    [ -z "$line" ] || wait_for "$line"
  done
  wait_for "status 1"
  exit 0
fi
t send-keys -t dialogue '3,4,90' Enter
wait_for "Ikinci ucgenin sirayla iki kenar ve ortadaki"
t send-keys -t dialogue '5,6,30' Enter
wait_for "Programi sonlandirmak icin enter a basiniz."
wait_for "          1 Nolu ucgenin alani=        6.000000"
wait_for "          2 Nolu ucgenin alani=        7.500000"
if [ "$mode" = long_reply ]; then
  # A reply of 200 characters: one read of 128 bytes, of which the first 126
  # are the command, so echo prints 121 of the 195 x's.
  t send-keys -t dialogue "echo $(printf 'x%.0s' $(seq 1 195))" Enter
  wait_for "$(printf 'x%.0s' $(seq 1 121))"
  wait_for "status 0"
  exit 0
fi
t send-keys -t dialogue 'echo merhaba' Enter
wait_for "merhaba"
wait_for "status 0"

# The screen in order: both prompts, each typed line, the two areas, the
# pause, the reply and what cmd.exe's echo printed.
expected=$'Birinci ucgenin sirayla iki kenar ve ortadaki\nacisini(derece) belirtin:(kenar,kenar,aci)\n3,4,90\nIkinci ucgenin sirayla iki kenar ve ortadaki\nacisini(derece) belirtin:(kenar,kenar,aci)\n5,6,30\n          1 Nolu ucgenin alani=        6.000000\n          2 Nolu ucgenin alani=        7.500000\nProgrami sonlandirmak icin enter a basiniz.\necho merhaba\nmerhaba\nstatus 0'
got=$(screen | grep -v '^$' | grep -v '[*]')
if [ "$got" != "$expected" ]; then
  echo "the screen differs"
  echo "-- expected"; echo "$expected"
  echo "-- got"; echo "$got"
  exit 1
fi
