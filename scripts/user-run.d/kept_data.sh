# What the user builds and deletes stays so across a quit and a new start:
# an itinerary of two stops added on its page (Add, the place chooser's "My
# destinations", the saved destination made first from the map's context
# menu) and started with Go; a waypoint renamed in the data tree (so saved)
# and then deleted there (long press, Delete, yes). After the menu's Quit
# the saved files hold two stops and no copy of the waypoint; after a new
# start the itinerary page shows the two stops and the waypoints list one
# row fewer than before the delete.
KEPT_WAYPOINT="Station Gone"

# The destination the itinerary's stops are taken from, saved from the map's
# context menu; once more when the places file does not hold it (a tap the
# loaded machine took for another), as the stops would then be chosen from
# an empty list.
kept_destination() {
  local try
  for try in 1 2; do
    searchb_new_destination
    grep -qs "^favourite"$'\t'".*"$'\t'"Office"$'\t' "$DATA/ZunteWayfen/Places.txt" && return 0
    [ "$try" = 1 ] && retried "the destination \"Office\" is not in the places file; saving it again"
  done
  fail "the destination \"Office\" was not saved"
  return 1
}
kept_itinerary_page() {
  open_menu && changing_step "kept-itinerary-$1" 1.2 tap 122 618
}
kept_itinerary() {
  local stop
  kept_itinerary_page open || return 1
  for stop in 1 2; do
    step "kept-itinerary-add-$stop" 1.2 tap 78 684 &&
      step "kept-itinerary-where-$stop" 1.2 tap 240 467 &&
      step "kept-itinerary-choose-$stop" 1.2 tap 122 758 || return 1
  done
  [ "$(itinerary_rows)" = 2 ] || fail "two stops added: the itinerary page shows $(itinerary_rows)"
  step "kept-itinerary-go" 1.5 tap 122 758
  answer_boxes
}
# The rows the waypoints page shows: each row's check box, 58 pixels apart.
kept_waypoint_rows() {
  local n=0 rgb
  while [ "$n" -lt 9 ]; do
    rgb="$(pixel_at 32 $((92 + 58 * n)))"
    [ "${rgb%%,*}" -gt 150 ] 2>/dev/null || break
    n=$((n + 1))
  done
  echo "$n"
}
# The menu's "Off road" list, its Waypoints; once more when something took
# the menu away before the tap (the page then shows no rows).
kept_waypoints() {
  local try
  for try in 1 2; do
    go_main && open_menu && step "kept-off-road-$1" 1.5 tap 382 32 && answer_boxes
    open_menu && changing_step "kept-waypoints-$1" 1.5 tap 358 178 || return 1
    [ "$(kept_waypoint_rows)" -gt 0 ] && return 0
    [ "$try" = 1 ] && retried "the waypoints page did not open; the menu again"
  done
  fail "the waypoints page did not open ($1)"
  return 1
}
kept_on_road() {
  go_main
  open_menu && step "kept-on-road" 1.5 tap 197 32 && answer_boxes
}
# The waypoint renamed on its properties page (which saves it), then
# deleted from its long press's menu, whose fifth row is Delete.
kept_waypoint_deleted() {
  kept_waypoints before || return 1
  KEPT_ROWS_BEFORE="$(kept_waypoint_rows)"
  changing_step "kept-waypoint-menu" 1 long_press 300 212 &&
    changing_step "kept-waypoint-properties" 1.5 tap 240 116 &&
    changing_step "kept-waypoint-name" 1.2 tap 240 156 &&
    step "kept-waypoint-name-type" 1 key End space G o n e &&
    step "kept-waypoint-ok" 1.5 tap 70 762 || return 1
  grep -qs "<name>$KEPT_WAYPOINT</name>" "$DATA"/ZunteWayfen/Saved/*.gpx ||
    fail "the renamed waypoint was not saved as \"$KEPT_WAYPOINT\""
  changing_step "kept-waypoint-delete-menu" 1 long_press 300 212 &&
    changing_step "kept-waypoint-delete" 1.2 tap 240 372 || return 1
  answer_boxes
  KEPT_ROWS_AFTER="$(kept_waypoint_rows)"
  [ "$KEPT_ROWS_AFTER" = $((KEPT_ROWS_BEFORE - 1)) ] ||
    fail "the delete left $KEPT_ROWS_AFTER waypoints of $KEPT_ROWS_BEFORE"
  kept_on_road
}
kept_files_check() {
  local folder="$DATA/ZunteWayfen" stops
  stops="$(grep -c "^itinerary"$'\t' "$folder/Places.txt" 2>/dev/null)"
  [ "${stops:-0}" = 2 ] || fail "$1: the places file holds ${stops:-0} itinerary stops, not 2"
  grep -qs "<name>$KEPT_WAYPOINT</name>" "$folder"/Saved/*.gpx && fail "$1: the deleted waypoint is still saved"
  grep -qs "Saved data not read" "$folder"/*.log && fail "$1: saved data not read at the start (see the data log)"
}
visit_kept_data() {
  kept_destination || return
  kept_itinerary
  kept_waypoint_deleted
  quit_through_menu
  running && return
  kept_files_check "after the quit"
  start_program && pass_start || return
  kept_files_check "after a new start"
  kept_itinerary_page again || return
  [ "$(itinerary_rows)" = 2 ] || fail "after a new start the itinerary page shows $(itinerary_rows) stops, not 2"
  step "kept-itinerary-cancel" 1 key Escape
  kept_waypoints again || return
  [ "$(kept_waypoint_rows)" = "$KEPT_ROWS_AFTER" ] ||
    fail "after a new start the waypoints page shows $(kept_waypoint_rows) rows, not the $KEPT_ROWS_AFTER left by the delete"
  kept_on_road
}
