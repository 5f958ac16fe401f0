# shellcheck shell=bash
# Sourced by scripts/user-run: its helpers and $DATA are there.
#
# The sample files that come with the program, opened as a user does: F4
# on the map opens the file page in the tracks folder; Backspace climbs to
# the data folder and then to the list of the places files come from, the
# third of which is the program's samples (the first row is chosen when a
# list is shown); the arrows and Enter choose the folder, then the file. The walk (a track) comes marked on the map, which
# goes to its start; the old map of the town (a raster the ECW plug-in
# opens) fills the map with its sepia under the streets. Then the walk
# once more in the dark skin.
#
# The mark of the chosen object, and the old map's paper (a warm, light
# brown: red above green above blue by the margins below).
OPEN_FILES_MARK_RGB="255,200,0"
# The map's part of the screen, between the top strip and the buttons.
OPEN_FILES_MAP_AREA="480x380+0+160"

# How many pixels of the map area are the mark's colour.
open_files_marked() {
  local n
  n="$(convert "$LAST_SHOT" -crop "$OPEN_FILES_MAP_AREA" +repage -fill black +opaque "rgb($OPEN_FILES_MARK_RGB)" \
    -fill white -opaque "rgb($OPEN_FILES_MARK_RGB)" -format "%[fx:int(mean*w*h)]" info: 2>/dev/null)"
  echo "${n:-0}"
}
# How many pixels of the map area are the old map's paper.
open_files_sepia() {
  local n
  n="$(convert "$LAST_SHOT" -crop "$OPEN_FILES_MAP_AREA" +repage -depth 8 txt:- 2>/dev/null |
    awk -F'[(),]' 'NR > 1 { r = $3 + 0; g = $4 + 0; b = $5 + 0
      if (r >= 170 && r - g >= 12 && r - g <= 40 && g - b >= 25 && g - b <= 55) n++ }
      END { print n + 0 }')"
  echo "${n:-0}"
}

# The file page from the map (F4), up to the list of the places files come
# from, into the samples (the third), and the sample named $2 (its row
# among the folder's entries, ".." the first and chosen): opened. $1 names the
# steps.
open_files_open() {
  local name="$1" row="$2" i
  go_main && changing_step "open-files-$name-page" 1.5 key F4 || return 1
  step "open-files-$name-up" 1 key BackSpace || return 1
  step "open-files-$name-roots" 1 key BackSpace || return 1
  step "open-files-$name-samples-row" 1 key Down Down || return 1
  changing_step "open-files-$name-samples" 1 key Return || return 1
  for i in $(seq "$row"); do step "open-files-$name-row-$i" 0.5 key Down || return 1; done
  changing_step "open-files-$name-open" 2 key Return
}

# Waits up to the deadline for the test $2 of the map's picture to hold;
# $1 says what failed otherwise.
open_files_wait() {
  wait_until "$2" && return 0
  running && fail "$1"
  return 1
}
open_files_walk_shown() { [ "$(open_files_marked)" -ge 150 ]; }
open_files_old_map_shown() { [ "$(open_files_sepia)" -ge 20000 ]; }

visit_open_files() {
  go_main || return
  [ "$(open_files_marked)" -lt 150 ] || log "the map shows the mark before any file is opened"
  open_files_open walk 2 || return
  open_files_wait "the sample walk opened, the map shows no marked track" open_files_walk_shown
  log "marked pixels after the walk: $(open_files_marked)"
  open_files_open old-map 1 || return
  open_files_wait "the sample old map opened, the map does not show it" open_files_old_map_shown
  log "sepia pixels after the old map: $(open_files_sepia)"
  # The dark skin: the same page from its map, the walk once more.
  skins35_tools && step "open-files-manager" 1.5 tap 358 612 && skins35_choose darkness || return
  go_main || return
  open_files_open dark-walk 2 || { skins35_back darkness; return; }
  open_files_wait "the sample walk opened in the dark skin, the map shows no marked track" open_files_walk_shown
  skins35_back darkness
  go_main
}
