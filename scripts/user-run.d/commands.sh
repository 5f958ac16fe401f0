# Controls that had nothing behind them, pressed as a user does: the tool
# view's second page (a tap on the map, then its ">") turns a drag into a
# turn of the map (the log tells the turn, the Rotate button stays down), and
# back to moving; its Day / night button changes the look (the map's middle
# lighter by night, darker by day) and holds it against the automatic check;
# the menu's Recent files, on its second screen, tells that there are none
# yet on a fresh data folder.
COMMANDS_BUTTONS_Y=36
COMMANDS_MORE_X=456
COMMANDS_ROTATE_X=120
COMMANDS_DAYNIGHT_X=240

# The mean grey (0-255) of the map's middle in the last screenshot.
commands_map_grey() {
  convert "$LAST_SHOT" -crop 200x200+140+250 -colorspace Gray -format "%[fx:int(255*mean)]" info: 2>/dev/null
}
commands_turns() {
  local n
  n="$(grep -c "Map: turned to" "$DATA/ZunteWayfen/ZunteWayfen.log" 2>/dev/null)"
  echo "${n:-0}"
}
# A button of the tool view's second page, as one gesture: a tap on the map
# brings the tool view, its ">" the second page, then the button; the tool
# view goes by itself 3 s after the last pointer input, which a busy
# machine's steps would outlast.
commands_second_page() {
  xdotool mousemove 240 420 mousedown 1 mouseup 1 sleep 0.8 \
    mousemove "$COMMANDS_MORE_X" "$COMMANDS_BUTTONS_Y" mousedown 1 mouseup 1 sleep 0.8 \
    mousemove "$1" "$COMMANDS_BUTTONS_Y" mousedown 1 mouseup 1
}
commands_rotate() {
  local turns
  go_main && changing_step "commands-rotate-on" 1.5 commands_second_page "$COMMANDS_ROTATE_X" || return 1
  turns="$(commands_turns)"
  changing_step "commands-rotate-drag" 1.5 drag 380 300 380 540 || return 1
  [ "$(commands_turns)" -gt "$turns" ] || fail "a drag in rotate mode did not turn the map"
  grep "Map: turned to" "$DATA/ZunteWayfen/ZunteWayfen.log" 2>/dev/null | tail -1 | grep -q "turned to 0 degrees" &&
    fail "the map turned back to north after a quarter turn"
  go_main && changing_step "commands-rotate-off" 1.5 commands_second_page "$COMMANDS_ROTATE_X"
}
commands_day_night() {
  local before after
  go_main || return 1
  shot "commands-day-night-before"
  before="$(commands_map_grey)"
  changing_step "commands-day-night" 2 commands_second_page "$COMMANDS_DAYNIGHT_X" || return 1
  go_main && step "commands-day-night-holds" 3 true || return 1
  after="$(commands_map_grey)"
  log "the map's middle: grey $before before Day / night, $after after"
  case "$HOUR" in
    night) [ "${after:-0}" -gt "${before:-0}" ] || fail "Day / night at night did not brighten the map ($before -> $after)" ;;
    *) [ "${after:-0}" -lt "${before:-0}" ] || fail "Day / night by day did not darken the map ($before -> $after)" ;;
  esac
  go_main && changing_step "commands-day-night-back" 2 commands_second_page "$COMMANDS_DAYNIGHT_X"
}
commands_recent_files() {
  menu_screen 1 && changing_step "commands-recent-files" 1.2 tap 122 398 || return 1
  is_notice || fail "Recent files on a fresh folder showed no notice"
  go_main
}
visit_commands() {
  commands_rotate
  commands_day_night
  commands_recent_files
  go_main
}
