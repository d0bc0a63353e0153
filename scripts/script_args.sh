# The options every script of ours takes: --help prints the comment at the
# top of the script, any other option is refused (the rest are operands).
# usage, in a script: . scripts/script_args.sh; quorvel_script_args "$@"
quorvel_script_args() {
  local a
  for a in "$@"; do
    case $a in
      --) return 0 ;;
      -h | --help)
        sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0" | sed '/^#!/d'
        exit 0
        ;;
      -?*)
        echo "$(basename "$0"): unknown option $a (see --help)" >&2
        exit 2
        ;;
    esac
  done
}
