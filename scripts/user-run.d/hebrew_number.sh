# The house number of the newest entry of the saved history; empty while
# there is none.
hebrew_number_saved() {
  awk -F'\t' '$1 == "history" { print $10; exit }' "$DATA/ZunteWayfen/Places.txt" 2>/dev/null
}
# In Hebrew (right to left), a house number typed on the keyboard in the
# address search is the number gone to: "1" then "2" is house 12 in the
# saved history. The town and the street are typed on the keyboard too
# ("po", "b": Portavella, Baker Street); English again at the end.
visit_hebrew_number() {
  languages_choose he || return
  open_menu && changing_step "hebrew-number-address" 1.2 tap 122 178 || return
  step "hebrew-number-town" 1 key p o || return
  step "hebrew-number-town-ok" 1 tap 122 758 || return
  step "hebrew-number-street" 1 key b || return
  step "hebrew-number-street-ok" 1 tap 122 758 || return
  step "hebrew-number-typed" 1 key 1 2 || return
  step "hebrew-number-go" 1.5 tap 122 758 || return
  answer_boxes
  local saved="" waited=0
  while [ "$waited" -lt 20 ]; do
    saved="$(hebrew_number_saved)"
    [ -n "$saved" ] && break
    sleep 0.5
    waited=$((waited + 1))
  done
  [ "$saved" = 12 ] || fail "the house number typed 1 then 2 in Hebrew is saved in the history as '${saved}', not 12"
  go_main
  languages_choose en
}
