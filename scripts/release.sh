# Sourced by demo.sh and test.sh: the one configuration of build/release, so
# that the demo and the tests share its objects instead of rebuilding them.
configure_release() {
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_WERROR=ON >/dev/null
}
