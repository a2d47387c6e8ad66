#!/usr/bin/env bash
# One golden transcript of the program, the Linux one or a Windows one under
# Wine: standard input and output connected as the case says, then standard
# output, standard error and the exit status compared byte for byte with
# <case>.{out,err,status} beside this script (no .out file: standard output
# is not captured). A case with a <case>.only file runs on the platform that
# file names alone ("linux" or "windows"); the others run on both.
#
#   run_transcript.sh RUNNER PROGRAM HELPERS_DIR WORK_DIR CASE
#
# RUNNER runs the program ("" for none, else the Wine launcher); HELPERS_DIR
# holds the Windows helper programs (unused on Linux).
set -u
runner=$1 program=$2 helpers=$3 work=$4 name=$5
data="$(cd "$(dirname "$0")" && pwd)"
if [ -z "$runner" ]; then
  # The Linux program takes its interpreter from COMSPEC when it is set.
  unset COMSPEC
  # As in the process harness: ALAN_TEST_PROGRAM, when set, is run in place
  # of the built program (another build of it), and ALAN_TEST_WRAPPER is a
  # command the program runs under (a memory checker).
  program=${ALAN_TEST_PROGRAM:-$program}
  run() { ${ALAN_TEST_WRAPPER:-} "$@"; }
else
  run() { "$runner" "$@"; }
fi

# A Windows name for a path of this machine (Wine maps the root to Z:).
windows_path() { local p; p=$(cd "$1" && pwd); printf 'Z:%s' "${p//\//\\}"; }

# The current directory of the commands, "cwd": a stand-in interpreter as
# rec.exe, sub\rec.exe, bin\cmd.exe and bin\rec.exe, and an empty folder.
rm -rf "$work" && mkdir -p "$work/cwd/sub" "$work/cwd/bin" "$work/cwd/empty" || exit 1
if [ -n "$runner" ]; then
  cp "$helpers/record_command_line.exe" "$work/cwd/rec.exe"
  cp "$helpers/record_command_line.exe" "$work/cwd/sub/rec.exe"
  cp "$helpers/record_command_line.exe" "$work/cwd/bin/cmd.exe"
  cp "$helpers/record_command_line.exe" "$work/cwd/bin/rec.exe"
fi
input="$data/$name.in"
[ -f "$input" ] || input=/dev/null
out="$work/out" err="$work/err"
program_w="Z:${program//\//\\}"
launch() { run "$helpers/launch.exe" "$@"; }

# Runs the case once, setting `status`.
run_case() {
  case "$name" in
    dialogue_crlf_file | one_character_reply | overflow_first_area | \
      overflow_second_area | invalid_input | empty_input | ctrl_z_in_file | repeat_counts_and_nulls)
      run "$program" <"$input" >"$out" 2>"$err"
      status=$?
      ;;
    dialogue_crlf_pipe | six_numbers_only | dialogue_lf_pipe)
      cat "$input" | run "$program" 2>"$err" | cat >"$out"
      status=${PIPESTATUS[1]}
      ;;
    null_device_input)
      run "$program" </dev/null >"$out" 2>"$err"
      status=$?
      ;;
    stdin_directory)
      run "$program" <"$work/cwd/empty" >"$out" 2>"$err"
      status=$?
      ;;
    stdin_closed)
      run "$program" <&- >"$out" 2>"$err"
      status=$?
      ;;
    stdout_closed)
      run "$program" <"$input" >&- 2>"$err"
      status=$?
      ;;
    stdout_disk_full)
      run "$program" <"$input" >/dev/full 2>"$err"
      status=$?
      ;;
    stdout_reader_gone)
      # The reader takes 10 bytes and goes; the program runs on to its end.
      run "$program" <"$input" 2>"$err" | head -c 10 >"$out"
      status=${PIPESTATUS[0]}
      ;;
    stdout_read_only)
      printf 'x\r\n' >"$work/read_only"
      launch --stdout-read-only "$(windows_path "$work")\\read_only" -- "$program_w" <"$input" 2>"$err"
      status=$?
      cmp -s "$work/read_only" <(printf 'x\r\n') || { echo "the read-only file was changed"; exit 1; }
      ;;
    command_through_cmd | command_through_sh)
      # The interpreter runs the reply: under Wine the one it names in
      # COMSPEC, cmd.exe, on Linux /bin/sh (COMSPEC unset), whose echo ends
      # its line with LF alone.
      run "$program" <"$input" >"$out" 2>"$err"
      status=$?
      ;;
    unix_comspec_is_not_seen)
      # Wine gives Windows programs its own COMSPEC, cmd.exe, whatever the
      # environment of the Unix parent holds.
      COMSPEC="$(windows_path "$work/cwd")\\rec.exe" run "$program" <"$input" >"$out" 2>"$err"
      status=$?
      ;;
    comspec_bare_name_extension_search)
      launch --set COMSPEC=rec --cd "$(windows_path "$work/cwd")" -- "$program_w" <"$input" >"$out" 2>"$err"
      status=$?
      ;;
    comspec_relative_with_extension)
      launch --set 'COMSPEC=sub\rec.exe' --cd "$(windows_path "$work/cwd")" -- "$program_w" \
        <"$input" >"$out" 2>"$err"
      status=$?
      ;;
    comspec_missing_falls_back_to_current_directory)
      cp "$helpers/record_command_line.exe" "$work/cwd/cmd.exe"
      launch --set COMSPEC=nothere.exe --cd "$(windows_path "$work/cwd")" -- "$program_w" \
        <"$input" >"$out" 2>"$err"
      status=$?
      ;;
    comspec_unset_path_search)
      launch --unset COMSPEC --set "PATH=$(windows_path "$work/cwd/bin");C:\\windows\\system32" \
        --cd "$(windows_path "$work/cwd/empty")" -- "$program_w" <"$input" >"$out" 2>"$err"
      status=$?
      ;;
    comspec_not_searched_along_path)
      # COMSPEC=rec is not found in the current directory; bin\rec.exe on
      # PATH is not taken for it, and cmd.exe is then found along PATH.
      launch --set COMSPEC=rec --set "PATH=$(windows_path "$work/cwd/bin");C:\\windows\\system32" \
        --cd "$(windows_path "$work/cwd/empty")" -- "$program_w" <"$input" >"$out" 2>"$err"
      status=$?
      ;;
    comspec_batch_file_not_started)
      # Wine starts a batch file through the interpreter that COMSPEC names, so
      # a batch file named by COMSPEC itself fails to start, for a reason other
      # than a missing file: nothing runs and no other interpreter is tried.
      printf '@echo off\r\necho %%*> "%%~dp0arguments.txt"\r\n' >"$work/cwd/rec.bat"
      launch --set 'COMSPEC=rec.bat' --cd "$(windows_path "$work/cwd")" -- "$program_w" \
        <"$input" >"$out" 2>"$err"
      status=$?
      [ ! -e "$work/cwd/arguments.txt" ] || { echo "the batch file ran"; exit 1; }
      ;;
    comspec_unset_system_cmd)
      launch --unset COMSPEC --cd "$(windows_path "$work/cwd/empty")" -- "$program_w" \
        <"$input" >"$out" 2>"$err"
      status=$?
      ;;
    help_into_closed_pipe | version_into_closed_pipe)
      # The reader closes its end at once, long before Wine has started the
      # program: the option's text finds it gone.
      option=--help
      [ "$name" = version_into_closed_pipe ] && option=--version
      if [ -z "$runner" ]; then
        # A native program can start before the reader of a pipeline has
        # closed its end: the pipe's only reader is closed before the program
        # starts instead (a FIFO opened for reading and writing, a writer
        # opened on it, then the reader closed).
        mkfifo "$work/closed_pipe" || exit 1
        exec 3<>"$work/closed_pipe" 4>"$work/closed_pipe" 3<&-
        run "$program" "$option" </dev/null >&4 2>"$err"
        status=$?
        exec 4>&-
      else
        run "$program" "$option" </dev/null 2>"$err" | exec 0<&-
        status=${PIPESTATUS[0]}
      fi
      ;;
    zero_device_input)
      # A character device that is not a console and never sends a line end.
      run "$program" </dev/zero >"$out" 2>"$err"
      status=$?
      ;;
    pipe_command_reads_following_lines)
      # The reply runs a command that copies its standard input: it gets
      # exactly the lines after the reply.
      # (A name that begins with a built-in command, such as copy, would be
      # taken for it.)
      cp "$helpers/unread_input.exe" "$work/cwd/unread_input.exe"
      cat "$input" | launch --cd "$(windows_path "$work/cwd")" -- "$program_w" 2>"$err" | cat >"$out"
      status=${PIPESTATUS[1]}
      ;;
    pipe_command_reads_following_lines_sh)
      # The same on Linux, with cat as the command.
      cat "$input" | run "$program" 2>"$err" | cat >"$out"
      status=${PIPESTATUS[1]}
      ;;
    endless_quoted_line_ends)
      { printf "'"; yes ''; } | run "$program" 2>"$err" | cat >"$out"
      status=${PIPESTATUS[1]}
      ;;
    endless_parenthesised_blanks)
      { printf '('; yes ' ' | tr -d '\n'; } | run "$program" 2>"$err" | cat >"$out"
      status=${PIPESTATUS[1]}
      ;;
    *)
      echo "no such case: $name"
      exit 1
      ;;
  esac
}

# Wine itself now and then fails to load a program it was given, under load
# on a new prefix, and then prints that it could find no application for the
# file. The program never prints that, so such a run is tried again, twice
# at most; any other outcome is compared as it is.
for attempt in 1 2 3; do
  run_case
  if ! grep -qs 'ShellExecuteEx failed' "$out" "$err"; then break; fi
  echo "$name: Wine did not load the program (attempt $attempt)"
done

failed=0
compare() {  # what, got, expected file
  if ! cmp -s "$2" "$3"; then
    echo "$name: $1 differs"
    echo "-- expected"; od -c "$3" | tail -n 8
    echo "-- got"; od -c "$2" | tail -n 8
    failed=1
  fi
}
[ -f "$data/$name.out" ] && compare "standard output" "$out" "$data/$name.out"
compare "standard error" "$err" "$data/$name.err"
echo "$status" >"$work/status"
compare "exit status" "$work/status" "$data/$name.status"
exit $failed
