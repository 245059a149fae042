# Sourced by the benchmark scripts: how they time a command.

# The best wall-clock seconds of five runs of the command, its output dropped.
best_of_five() {  # command...
  local best=""
  for _ in 1 2 3 4 5; do
    local start end
    start=$(date +%s.%N)
    "$@" > /dev/null
    end=$(date +%s.%N)
    best=$(python3 -c "t = $end - $start; b = '$best'; print(t if not b or t < float(b) else b)")
  done
  echo "$best"
}
