# Sourced by the scripts that install packages. as_root COMMAND [ARGUMENT...]
# runs the command as root: itself when the script runs as root (as in CI),
# through sudo otherwise.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  else
    sudo "$@"
  fi
}
