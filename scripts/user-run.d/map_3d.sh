# shellcheck shell=bash
# Sourced by scripts/user-run: its helpers and $DATA are there.
#
# The map's 3D view: the map page's view button (2D, at 191 619) steps to
# the tilted view and to the steeper one, each with a sky over the map, whose
# top row is one colour all across; then back to the plain map, whose top row
# is the sky's colour no longer. The vehicle's arrow shows in the tilted view.
MAP3D_BUTTON="191 619"
MAP3D_ROW=12

# The colour of the map's top row when it is one colour at five points
# across; empty otherwise.
map3d_sky() {
  local x first="" rgb
  for x in 8 120 240 360 472; do
    rgb="$(pixel_at "$x" "$MAP3D_ROW")"
    [ -z "$first" ] && first="$rgb"
    [ "$rgb" = "$first" ] || return 0
  done
  echo "$first"
}

visit_map_3d() {
  local mode sky=""
  go_main || return
  for mode in 3d 3d-plus; do
    # shellcheck disable=SC2086
    changing_step "map-$mode" 1 tap $MAP3D_BUTTON || return
    sky="$(map3d_sky)"
    if [ -z "$sky" ]; then
      fail "the $mode view shows no sky over the map: its top row is not one colour"
    fi
    if [ "$mode" = 3d ] && ! vehicle_shown; then
      fail "the 3d view shows no vehicle"
    fi
  done
  # shellcheck disable=SC2086
  changing_step "map-2d" 1 tap $MAP3D_BUTTON || return
  if [ -n "$sky" ] && [ "$(pixel_at 240 "$MAP3D_ROW")" = "$sky" ]; then
    fail "back in 2D the map's top row still shows the sky"
  fi
  go_main
}
