# The question every delete asks, in the user's language: a waypoint of
# the Off road list's Waypoints deleted (long press, its menu's Delete, yes)
# in English, then in German and in Hebrew, each chosen from the menu. The
# question's answers must be the language's own: the picture of its Yes and
# No differs from the English one and from the other language's (the
# sentence above them names a different waypoint each time), and each
# delete leaves one row fewer. English again at the end.
#
# The question: its icon (a green disc, at the left, or at the right in a
# right-to-left language), and its two buttons below the sentence.
DELETE_ANSWERS="410x64+35+418"
delete_icon() {
  local x rgb
  for x in 42 438; do
    rgb="$(pixel_at "$x" 328)"
    IFS=, read -r R G B <<<"${rgb:-0,0,0}"
    [ "$G" -gt $((R + 40)) ] && [ "$G" -gt $((B + 20)) ] && return 0
  done
  return 1
}
# The signature of the question's buttons in the last screenshot; empty
# when the screen shows no question.
delete_answers() {
  delete_icon || return 0
  convert "$LAST_SHOT" -crop "$DELETE_ANSWERS" +repage -format "%#" info: 2>/dev/null
}
# The long press's menu: its rows 64 pixels apart, Delete the last (the
# rows above it depend on the object, attachments adding one).
DELETE_ROW_RGB="42,49,56"
delete_row_y() {
  local y=116 last=""
  while [ "$y" -lt 700 ] && [ "$(pixel_at 300 "$y")" = "$DELETE_ROW_RGB" ]; do
    last="$y"
    y=$((y + 64))
  done
  echo "$last"
}
# The rows the waypoints page shows: each row's check box, 58 pixels apart,
# at the left (or at the right, right to left).
delete_rows() {
  local n=0 x rgb
  for x in 32 448; do
    while [ "$n" -lt 9 ]; do
      rgb="$(pixel_at "$x" $((92 + 58 * n)))"
      [ "${rgb%%,*}" -gt 150 ] 2>/dev/null || break
      n=$((n + 1))
    done
    [ "$n" -gt 0 ] && break
  done
  echo "$n"
}
# The menu's "Off road" list, its Waypoints; once more when something took
# the menu away before the tap.
delete_waypoints() {
  local try
  for try in 1 2; do
    go_main && open_menu && step "delete-off-road-$1" 1.5 tap 382 32 && answer_boxes
    open_menu && changing_step "delete-waypoints-$1" 1.5 tap 358 178 || return 1
    [ "$(delete_rows)" -gt 0 ] && return 0
    [ "$try" = 1 ] && retried "the waypoints page did not open; the menu again"
  done
  fail "the waypoints page did not open ($1)"
  return 1
}
delete_in() {
  local rows answers row
  delete_waypoints "$1" || return 1
  rows="$(delete_rows)"
  changing_step "delete-$1-menu" 1 long_press 300 212 || return 1
  row="$(delete_row_y)"
  [ -n "$row" ] || { fail "the waypoint's menu shows no rows in $1"; return 1; }
  changing_step "delete-$1-question" 1.2 tap 240 "$row" || return 1
  wait_until delete_icon || { fail "no delete question in $1"; return 1; }
  answers="$(delete_answers)"
  case " $DELETE_SEEN " in
    *" $answers "*) fail "the delete question in $1 shows the answers of another language" ;;
  esac
  DELETE_SEEN+=" $answers"
  answer_boxes
  [ "$(delete_rows)" = $((rows - 1)) ] || fail "the delete in $1 left $(delete_rows) waypoints of $rows"
  go_main
  open_menu && step "delete-on-road-$1" 1.5 tap 197 32 && answer_boxes
}
visit_delete_languages() {
  local language
  DELETE_SEEN=""
  delete_in en || return
  for language in de he; do
    languages_choose "$language" || continue
    delete_in "$language"
  done
  languages_choose en
}
