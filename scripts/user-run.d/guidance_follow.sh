# shellcheck shell=bash
# Sourced by scripts/user-run: its helpers and $DATA are there.
#
# The map back on the vehicle: guidance to Olmeda, the village east of the
# town (Olmeda Main Street, number 60, near its far end), then a pan that
# takes the vehicle off the screen; the map must follow the vehicle again
# within the quiet time of its setting (AutoCentreSeconds, 10 s unless the
# settings file says otherwise), which the program's log tells and the
# picture shows. The vehicle's loop never leaves the town, and the way out
# to that number alone (to the ring road, Orchard Road's 440 m, then 600 m
# of the village's street at 30 km/h) takes 100 s or more: the route cannot
# end before the quiet time is up. Then the weather with no server set: the off-road Tools'
# Weather, whose picture says why there is no report (the map's panel in
# its error ink) and whose reason is in the log.
GUIDANCE_FOLLOW_ERROR_RGB="176,40,32"

# How many lines of the program's log hold the text (the log begins with its
# first line: 0 before).
guidance_follow_log() {
  local n
  n="$(grep -c "$1" "$DATA/ZunteWayfen/ZunteWayfen.log" 2>/dev/null)"
  echo "${n:-0}"
}

# The quiet time of the setting, in seconds.
guidance_follow_quiet() {
  local seconds
  seconds="$(sed -n 's/^AutoCentreSeconds=\([0-9]*\).*/\1/p' "$DATA/ZunteWayfen/ZunteConfig.txt" 2>/dev/null | tail -1)"
  echo "${seconds:-10}"
}

guidance_follow_start() {
  go_main && open_menu || return 1
  changing_step "follow-address" 1.2 tap 122 178 || return 1
  # "O": Olmeda is the one town of that letter; "OL" its one street of
  # those letters, Olmeda Main Street.
  step "follow-town-o" 0.6 tap 404 527 || return 1
  step "follow-town-ok" 1 tap 122 758 || return 1
  step "follow-street-o" 0.6 tap 404 527 || return 1
  step "follow-street-l" 0.6 tap 427 577 || return 1
  step "follow-street-ok" 1 tap 122 758 || return 1
  step "follow-number-6" 0.6 tap 397 563 || return 1
  step "follow-number-0" 0.6 tap 84 645 || return 1
  step "follow-go" 1.5 tap 122 758 || return 1
  answer_boxes
  # The map shows the destination first and follows the vehicle once it
  # sets off, after the departure's pause: the pan comes after that, or
  # the setting off would bring the map back instead of the quiet time.
  step "follow-set-off" 1 true
  wait_until vehicle_shown || fail "the map does not follow the vehicle $WAIT_DEADLINE s after the guidance began"
}

# Waits, up to the quiet time and the usual deadline after it, for the log's
# line that the map follows the vehicle again; then the picture must show
# the vehicle.
guidance_follow_back() {
  local before="$1" quiet begin=$SECONDS arrived
  quiet="$(guidance_follow_quiet)"
  arrived="$(arrivals)"
  while [ "$(guidance_follow_log "back on the vehicle after a pan")" -le "$before" ]; do
    running || return 1
    # The route is long enough for the quiet time: an arrival first means
    # the map stayed away from the vehicle for the rest of the way.
    if [ "$(arrivals)" -gt "${arrived:-0}" ]; then
      fail "the route ended before the map went back to the vehicle after a pan (setting: $quiet s)"
      return 1
    fi
    if [ $((SECONDS - begin)) -gt $((quiet + WAIT_DEADLINE)) ]; then
      fail "the map is not back on the vehicle $((quiet + WAIT_DEADLINE)) s after a pan (setting: $quiet s)"
      return 1
    fi
    sleep 0.5
  done
  step "follow-back" 0.5 true
  is_main && ! vehicle_shown && fail "the log says the map is back on the vehicle, the picture does not show it"
  return 0
}

guidance_follow_weather() {
  open_menu && step "follow-off-road" 1.5 tap 382 32 && answer_boxes
  menu_screen 3 && step "follow-tools" 1.2 tap 122 398 && is_sub_menu || return 1
  changing_step "follow-weather" 1.5 tap 358 158 || return 1
  local red
  red="$(convert "$LAST_SHOT" -crop 480x330+0+0 +repage -fill black +opaque "rgb($GUIDANCE_FOLLOW_ERROR_RGB)" \
    -fill white -opaque "rgb($GUIDANCE_FOLLOW_ERROR_RGB)" -format "%[fx:int(mean*w*h)]" info: 2>/dev/null)"
  [ "${red:-0}" -ge 40 ] || fail "the weather's picture does not say why there is no report"
  [ "$(guidance_follow_log "Weather: No weather server is set")" -ge 1 ] ||
    fail "the log does not say that no weather server is set"
  step "follow-weather-back" 1 key Escape
  open_menu && step "follow-on-road" 1.5 tap 197 32 && answer_boxes
  go_main
}

visit_guidance_follow() {
  guidance_follow_start || return
  go_main || return
  local before
  before="$(guidance_follow_log "back on the vehicle after a pan")"
  changing_step "follow-pan" 1 drag 240 150 240 600 || return
  vehicle_shown && log "the vehicle is still on the screen after the pan"
  guidance_follow_back "${before:-0}"
  guidance_follow_weather
}
