# Sourced by the install tests: stops the test, naming the Debian package, when a program it
# starts is missing.
# require PROGRAM PACKAGE
require() {
  command -v "$1" > /dev/null ||
    { echo "FAIL: $1 is not installed (Debian package $2; the test command installs it)"; exit 1; }
}
