# step WHAT COMMAND...: runs the command between a line saying what it does and one giving its
# minutes, and returns its status. Sourced by tools/run-tests and .ci/run; lines go to standard
# error, after the name the script gives itself in `me`.
step() {
  local what=$1 start=$SECONDS status=0 minutes
  shift
  echo "$me: $what" >&2
  "$@" || status=$?
  minutes=$(awk -v s=$((SECONDS - start)) 'BEGIN { printf "%.1f", s / 60 }')
  if [ "$status" -eq 0 ]; then
    echo "$me: $what: done in $minutes min" >&2
  else
    echo "$me: $what: failed (status $status) after $minutes min" >&2
  fi
  return "$status"
}
