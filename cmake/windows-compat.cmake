# The oldest Windows the executables load on: Windows 2000 (NT 5.0) in the PE header.
# binutils writes 4.0 by default; 5.0 states the real floor, which the headers'
# WINVER/_WIN32_WINNT and scripts/check-imports.sh hold the imports to.
add_link_options(
    -Wl,--major-subsystem-version,5,--minor-subsystem-version,0
    -Wl,--major-os-version,5,--minor-os-version,0)
