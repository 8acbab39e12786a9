#!/bin/sh
# zentorio-play: plays a tournament batch file written by zentorio's creator on
# every core of this machine and on others, with GNU parallel running the
# simulator. Each run's output is appended whole to the log its line names, one
# run after another, and a journal beside the batch file lets a play that was
# killed go on where it stopped, with no run lost, doubled or cut.
#
# The journal (BATCH.journal) starts with a header that binds it to the batch
# file's checksum. Appends are made by one process of the player, one at a
# time; for each it records "intent LINE SIZE ;" (SIZE: the log's length before
# the append) and makes it durable, appends and makes the log durable, then
# records "done LINE ;". A record counts only with its closing ";", so one cut
# short by a power cut is never read. On a resume an intent without its done
# record is the one append that may have been cut: its log is cut back to SIZE,
# and the line is played again with every other line that has no done record.
set -u

me=zentorio-play
tab=$(printf '\t')

usage() {
  cat <<EOF
Usage: $me [-j N] [-S HOSTS] [BATCH]
Plays every line of the batch file BATCH (default: start) in the current
directory, each run's output appended whole to the log its line names.

  -j N      N simulator runs at once on each machine (default: one a core)
  -S HOSTS  also play on these machines over ssh, in GNU parallel's form
            (4/alpha,8/beta,: runs 4 on alpha, 8 on beta and some here);
            each needs crobots on its PATH and gets the robot files and cr
  -h        show this text

Killed or interrupted, the same command plays the lines that had not
finished; the journal BATCH.journal keeps track.
EOF
}

die() {
  printf '%s: %s\n' "$me" "$*" >&2
  exit 2
}

# Makes a file's contents durable before the next step relies on them; a sync
# that takes no file syncs everything.
durable() {
  sync "$1" 2>/dev/null || sync
}

jobs=
hosts=
while getopts j:S:h option; do
  case $option in
    j) jobs=$OPTARG ;;
    S) hosts=$OPTARG ;;
    h) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -le 1 ] || { usage >&2; exit 2; }
batch=${1:-start}
case $jobs in
  '') ;;
  0* | *[!0-9]*) die "-j takes the number of runs at once (1 or more), not '$jobs'" ;;
esac

command -v parallel >/dev/null 2>&1 ||
  die "GNU parallel is not installed (Debian: apt-get install parallel)"
# Read, not run: GNU parallel takes a tenth of a second to start.
grep -q 'GNU [Pp]arallel' "$(command -v parallel)" 2>/dev/null ||
  die "the parallel on the PATH is not GNU parallel (Debian: apt-get install parallel)"
command -v perl >/dev/null 2>&1 ||
  die "perl is not installed (GNU parallel needs it as well; Debian: apt-get install perl)"
if [ -n "$hosts" ]; then
  command -v rsync >/dev/null 2>&1 ||
    die "-S needs rsync to send the robot files (Debian: apt-get install rsync)"
fi
# Lines are played here unless a host list leaves this machine (":") out.
plays_here=yes
if [ -n "$hosts" ]; then
  plays_here=no
  set -f
  saved_ifs=$IFS
  IFS=,
  for host in $hosts; do
    case $host in : | */:) plays_here=yes ;; esac
  done
  IFS=$saved_ifs
  set +f
fi
if [ "$plays_here" = yes ]; then
  command -v crobots >/dev/null 2>&1 || die "the simulator crobots is not on the PATH"
fi
[ -f "$batch" ] && [ -r "$batch" ] ||
  die "no batch file '$batch' (zentorio's creator writes it, menu choice 1)"

journal=$batch.journal
# One player a batch file: a second one would play every line again.
exec 9<"$batch"
if command -v flock >/dev/null 2>&1; then
  flock -n 9 || die "'$batch' is being played already"
fi

# The runs' results wait in memory where there is a place for them there, so
# that the fsyncs of the journal and the logs do not write them to disk too.
# The working directory is named after the batch file, so the one a killed
# play of it left behind goes now (no other player of it runs: see the lock).
for scratch in "${TMPDIR:-}" /dev/shm /tmp; do
  [ -n "$scratch" ] && [ -d "$scratch" ] && [ -w "$scratch" ] && break
done
place=$(printf '%s' "$(pwd)/$batch" | cksum)
place=$me.${place%% *}
rm -rf "$scratch/$place".*
work=$(mktemp -d "$scratch/$place.XXXXXX") || die "cannot make a working directory in $scratch"
player=
trap 'rm -rf "$work"' EXIT
trap '[ -z "$player" ] || kill "$player" 2>/dev/null
  printf "%s: interrupted; the same command plays the lines left\n" "$me" >&2
  exit 130' INT TERM HUP

header="zentorio-play journal 1 $(cksum <"$batch") ;"

# One pass over the journal and the batch file: every line must be a simulator
# line of the creator's form. For the lines without a done record it writes the
# line numbers, the commands without their redirection and the logs by number
# (one a line, as GNU parallel reads its linked inputs), the logs those numbers
# stand for and the robot files the lines name, each with the first lines that
# name it; then the append to undo, and a fresh journal of the done records. It
# prints the number of lines and of lines still to play.
scan=$(cat <<'EOF'
function problem(text) {
  if (++problems <= 5) printf "%s: %s\n", me, text > "/dev/stderr"
}
function unquoted(word) {
  if (word !~ /^'/) return word
  word = substr(word, 2, length(word) - 2)
  gsub(/'\\''/, "'", word)
  return word
}
BEGIN {
  plain = "[A-Za-z0-9._+/:,@%-]+"
  robot_word = "^ (" plain "|'[^']*'(\\\\''[^']*')*)"
  log_word = "^ <cr >>(" plain "|'[^']*'(\\\\''[^']*')*)$"
  found = 0; records = 0
  while ((getline record < journal) > 0) {
    if (++records == 1) {
      if (record == header) { found = 1; continue }
      torn = record !~ / ;$/
      continue
    }
    if (!found) { foreign = 1; break }
    if (record !~ / ;$/) continue
    split(record, field, " ")
    if (field[1] == "done") done[field[2]] = 1
    else if (field[1] == "intent") { intent = field[2]; intent_size = field[3] }
  }
  if (records > 0 && !found && !(torn && records == 1)) foreign = 1
  if (foreign) exit 3
  print header > fresh_journal
  for (n in done) print "done " n " ;" > fresh_journal
}
{
  line = $0
  if (sub(/^crobots -m[+]?[0-9]+ -l[+]?[0-9]+/, "", line)) {
    robots = 0
    while (match(line, robot_word)) {
      name[++robots] = unquoted(substr(line, 2, RLENGTH - 1))
      line = substr(line, RLENGTH + 1)
    }
  }
  log_name = ""
  if (match(line, log_word)) log_name = unquoted(substr(line, 8))
  if (log_name !~ /[.]log$/ || robots < 2 || robots > 4) {
    if ($0 ~ /\r$/) problem("line " NR " ends with a CR: this batch file was written for another system; strip the CRs with tr -d '\\r'")
    else problem("line " NR " is not a simulator line of the creator's form: " $0)
    robots = 0
    next
  }
  if (NR == intent) intent_log = log_name
  if (NR in done) next
  ++pending
  print NR > (dir "/numbers")
  print substr($0, 1, length($0) - length(line)) " <cr" > (dir "/commands")
  if (!(log_name in log_number)) { log_number[log_name] = ++log_count; log_line[log_count] = NR; logs[log_count] = log_name }
  print log_number[log_name] > (dir "/logs")
  for (i = 1; i <= robots; ++i) {
    if (!(name[i] in lines_of)) { robot[++robot_count] = name[i]; lines_of[name[i]] = NR; shown[name[i]] = 1 }
    else if (++shown[name[i]] <= 5) lines_of[name[i]] = lines_of[name[i]] ", " NR
    else if (shown[name[i]] == 6) lines_of[name[i]] = lines_of[name[i]] ", ..."
  }
  robots = 0
}
END {
  if (foreign) exit 3
  if (problems > 5) printf "%s: and %d lines more like these\n", me, problems - 5 > "/dev/stderr"
  if (problems) exit 4
  printf "" > (dir "/robots"); printf "" > (dir "/log_names"); printf "" > (dir "/numbers")
  for (i = 1; i <= robot_count; ++i) print lines_of[robot[i]] "\t" robot[i] > (dir "/robots")
  for (i = 1; i <= log_count; ++i) print log_line[i] "\t" logs[i] > (dir "/log_names")
  if (intent != "" && !(intent in done) && intent_log != "") print intent_size "\t" intent_log > (dir "/undo")
  print NR, pending + 0
}
EOF
)
counts=$(awk -v me="$me" -v dir="$work" -v journal="$journal" -v header="$header" \
  -v fresh_journal="$journal.new" "$scan" <"$batch")
case $? in
  0) ;;
  3) rm -f "$journal.new"
     die "'$journal' was made for another batch file ('$batch' has changed since it was started).
To play '$batch' from its first line, remove '$journal' and move aside the logs it names." ;;
  4) rm -f "$journal.new"; die "'$batch' is not played: no line was run" ;;
  *) rm -f "$journal.new"; die "cannot read '$batch' or write its journal '$journal'" ;;
esac
read -r total pending <<EOF
$counts
EOF

# Every robot file must be there: the simulator plays on without one it cannot
# open, and the standings would be silently wrong.
# Sent to other hosts, a robot file goes into the directory made there for the
# play and is removed from it after, so its name must stay inside it.
missing=no
while IFS=$tab read -r lines name; do
  if ! [ -f "$name" ] || ! [ -r "$name" ]; then
    printf "%s: no robot file '%s' (named in line %s)\n" "$me" "$name" "$lines" >&2
    missing=yes
  elif [ -n "$hosts" ]; then
    case /$name/ in
      //* | */../*)
        printf "%s: with -S, robot files are named below the current directory, not as '%s' (line %s)\n" \
          "$me" "$name" "$lines" >&2
        missing=yes ;;
    esac
  fi
done <"$work/robots"
[ "$missing" = no ] || { rm -f "$journal.new"; die "'$batch' is not played: no line was run"; }
while IFS=$tab read -r line log; do
  { : >>"$log"; } 2>/dev/null || { rm -f "$journal.new"; die "cannot write the log '$log' (line $line)"; }
done <"$work/log_names"
[ -e cr ] || : >cr || { rm -f "$journal.new"; die "cannot create the file cr"; }

# The append that a kill may have cut is undone before the journal forgets it.
if [ -f "$work/undo" ]; then
  IFS=$tab read -r size log <"$work/undo"
  if [ -f "$log" ] && [ "$(($(wc -c <"$log") + 0))" -gt "$size" ]; then
    dd if=/dev/null of="$log" bs=1 seek="$size" 2>/dev/null ||
      die "cannot cut '$log' back to $size bytes, where the run cut short began"
    durable "$log"
  fi
fi
durable "$journal.new"
mv -f "$journal.new" "$journal" || die "cannot write '$journal'"
durable "$(dirname "$journal")"

before=$((total - pending))
if [ "$pending" -eq 0 ]; then
  if [ "$total" -eq 0 ]; then
    printf "%s: %s: 0 lines played, 0 failed, 0 s\n" "$me" "$batch"
  else
    printf "%s: every line of '%s' was played already; to play it again, remove '%s'\n" \
      "$me" "$batch" "$journal"
  fi
  exit 0
fi

# A job runs one line's simulator where GNU parallel sends it, and ends its
# error output with a line of the exit status; GNU parallel keeps the output
# and the error output of each run in files of their own until the commit has
# taken them. Jobs sent here by a host list run in the current directory, not
# in the directory made for the other hosts.
job='if [ "${PARALLEL_SSHLOGIN:-}" = : ] && [ -n "${ZENTORIO_PLAY_HERE:-}" ]; then cd "$ZENTORIO_PLAY_HERE" || exit; fi
eval {2}; printf "\n%s\n" "$?" >&2'

# The commit of every finished run, one after another, in Perl (which GNU
# parallel runs on as well), so that no process is started for a run: a run
# that played is appended to its log between its intent and done records, each
# made durable in turn; a run that failed is reported and left out. The log is
# opened by its name and measured for every run, so two names of one log, or a
# log moved aside during the play, get the length that is really there. It
# prints the runs played and failed, and ends with exit status 3 when an append
# or the journal failed.
commit=$(cat <<'EOF'
use strict;
use warnings;
use IO::Handle;

my ($me, $journal_name, $batch_name, $log_list) = @ARGV;
my ($played, $failed) = (0, 0);

sub stop {
  print "$played $failed\n";
  print STDERR "$me: $_[0]: $!\n";
  exit 3;
}

sub contents {
  open my $file, '<:raw', $_[0] or return '';
  local $/;
  my $text = <$file>;
  return $text // '';
}

sub batch_line {
  open my $batch, '<:raw', $batch_name or return '';
  while (my $text = <$batch>) {
    if ($. == $_[0]) { chomp $text; return $text; }
  }
  return '';
}

open my $journal, '>>:raw', $journal_name or stop("cannot write '$journal_name'");
my @logs;
open my $list, '<:raw', $log_list or stop("cannot read $log_list");
while (my $entry = <$list>) {
  chomp $entry;
  push @logs, (split /\t/, $entry, 2)[1];
}

while (my $entry = <STDIN>) {
  chomp $entry;
  my ($tag, $output_name) = split /\t/, $entry, 2;
  my ($line, $number) = split / /, $tag // '';
  next unless defined $output_name && defined $number && $number =~ /^\d+$/ && $logs[$number - 1];
  (my $place = $output_name) =~ s{/stdout\z}{};
  my $output = contents($output_name);
  my $errors = contents("$place/stderr");
  my $status = $errors =~ s/\n(\d+)\n\z// ? $1 : undef;
  if (defined $status && $status == 0 && $output =~ /Match/) {
    my $name = $logs[$number - 1];
    my $size = -s $name // 0;
    print {$journal} "intent $line $size ;\n";
    $journal->flush && $journal->sync or stop("cannot write '$journal_name'");
    open my $log, '>>:raw', $name or stop("cannot append to '$name'");
    print {$log} $output;
    $log->flush && $log->sync && close $log or stop("cannot append to '$name'");
    print {$journal} "done $line ;\n";
    $journal->flush or stop("cannot write '$journal_name'");
    ++$played;
  } else {
    ++$failed;
    my $why = !defined $status ? 'no result came back'
            : $status != 0     ? "exit status $status"
            :                    'no "Match" in its output';
    print STDERR "$me: line $line failed ($why), not appended: ", batch_line($line), "\n";
    # What the simulator said on its error output tells why; for the runs
    # that played it is only the banner it writes every time.
    print STDERR "$me: line $line, the simulator says:\n$errors" if length $errors;
  }
  unlink $output_name, "$place/stderr", "$place/seq";
  rmdir $place;
}
print "$played $failed\n";
EOF
)

set -- --link --files --tmpdir "$work" --results "$work/{#}/" --tagstring '{1} {3}' \
  -a "$work/numbers" -a "$work/commands" -a "$work/logs"
[ -z "$jobs" ] || set -- "$@" -j "$jobs"
[ ! -t 2 ] || set -- "$@" --bar
workdir=
if [ -n "$hosts" ]; then
  workdir=.$me.$(uname -n).$$
  ZENTORIO_PLAY_HERE=$(pwd)
  export ZENTORIO_PLAY_HERE
  set -- "$@" -S "$hosts" --workdir "$workdir" --cleanup --basefile cr
  while IFS=$tab read -r lines name; do
    set -- "$@" --basefile "$name"
  done <"$work/robots"
fi
PARALLEL_SHELL=/bin/sh
export PARALLEL_SHELL

started=$(date +%s)
mkfifo "$work/results" || die "cannot make a pipe in $work"
parallel "$@" "$job" </dev/null >"$work/results" 9<&- &
player=$!
counts=$(perl -e "$commit" "$me" "$journal" "$batch" "$work/log_names" <"$work/results")
commit_status=$?
read -r played failed <<EOF
${counts:-0 0}
EOF
if [ "$commit_status" -ne 0 ]; then
  kill "$player" 2>/dev/null
fi
wait "$player"
parallel_status=$?
player=
[ -z "$workdir" ] || rmdir "$workdir" 2>/dev/null

seconds=$(($(date +%s) - started))
if [ "$seconds" -ge 3600 ]; then
  took="$((seconds / 3600)) h $((seconds % 3600 / 60)) min"
elif [ "$seconds" -ge 60 ]; then
  took="$((seconds / 60)) min $((seconds % 60)) s"
else
  took="$seconds s"
fi
lines() {
  if [ "$1" -eq 1 ]; then echo "1 line"; else echo "$1 lines"; fi
}
left=$((pending - played - failed))
summary="$(lines "$played") played, $failed failed"
[ "$left" -eq 0 ] || summary="$summary, $left not run"
summary="$summary, $took"
[ "$before" -eq 0 ] || summary="$summary ($(lines "$before") played before)"
printf '%s: %s: %s\n' "$me" "$batch" "$summary"
if [ "$commit_status" -ne 0 ]; then
  printf '%s: the play stopped; the same command plays the lines left\n' "$me" >&2
  exit 1
fi
if [ "$left" -gt 0 ]; then
  printf '%s: GNU parallel stopped (exit status %s); the same command plays the lines left\n' \
    "$me" "$parallel_status" >&2
fi
[ "$played" -eq "$pending" ] || exit 1
exit 0
