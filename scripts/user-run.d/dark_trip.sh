# The dark skin's data pages, reached as a user does: the status key (F2),
# its track log row to the trip dashboard, and the dashboard's ">" (its top
# right arrow). The data pages show, Escape leaves them, and the program is
# still running; then the default look again.
visit_dark_trip() {
  skins35_tools && step "darktrip-manager" 1.5 tap 358 612 && skins35_choose darkness || return
  go_main && changing_step "darktrip-status" 1.5 key F2 || { skins35_back darkness; return; }
  changing_step "darktrip-dashboard" 1.5 tap 240 207 || { skins35_back darkness; return; }
  changing_step "darktrip-data-pages" 1.5 tap 442 38 || return
  running || { fail "the dark skin's data pages ended the program"; return; }
  changing_step "darktrip-data-pages-leave" 1.5 key Escape || return
  skins35_back darkness
  go_main
}
