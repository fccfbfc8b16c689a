#!/bin/sh
# Clears the immutable flag from whatever a killed test left in the scratch folders of the Wine
# prefix (support/immutable_flag.h), so that they and the prefix can be deleted again.
prefix=${WINEPREFIX:-$HOME/.wine}
find "$prefix/drive_c/users" -path '*/Temp/orvanel-test-*' -exec chattr -i {} + 2>/dev/null
exit 0
