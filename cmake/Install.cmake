# cmake --install <build> [--prefix <prefix>]: the program folder as the build
# lays it out under bin/ (programs, plug-ins, stand-in libraries, skins with
# their fonts, start-up pictures, sounds, key definitions, the Today item's
# resources), in <prefix>/${ZW_INSTALL_DIR}, and the program in
# <prefix>/bin as a link into that folder. The program finds its files
# beside its own executable, the link resolved.
set(zw_program_folder ${ZW_INSTALL_DIR})
install(TARGETS ZunteWayfen ZUpdater
        RUNTIME DESTINATION ${zw_program_folder})
install(TARGETS winapi ZuntePocketEngine NCSEcw ZuntePlugIn_WMS_CE ZuntePlugIn_ECW WayfenToday setup
        LIBRARY DESTINATION ${zw_program_folder})
install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/symbols ${CMAKE_BINARY_DIR}/bin/WayfenToday.res
        DESTINATION ${zw_program_folder})
install(FILES ${PROJECT_SOURCE_DIR}/app/WfKeys_D.cxml DESTINATION ${zw_program_folder})
file(GLOB zw_program_texts ${PROJECT_SOURCE_DIR}/app/texts/*.txt)
install(FILES ${zw_program_texts} DESTINATION ${zw_program_folder})

# The link in bin/, relative, so that the prefix can move as a whole.
file(RELATIVE_PATH zw_link_target /${CMAKE_INSTALL_BINDIR} /${zw_program_folder}/ZunteWayfen)
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(MAKE_DIRECTORY \"\${bin}\")
  file(CREATE_LINK \"${zw_link_target}\" \"\${bin}/ZunteWayfen\" SYMBOLIC)
")
