# The install: `cmake --install build/release --prefix P` (DESTDIR as
# usual). The program keeps its folders beside it (it finds them from its
# own path), so the program and its data tree go to P/lib/tavrix and
# P/bin/tavrix is a relative link to it; the desktop entry, the icon of the
# hicolor theme and the AppStream metainfo go where the desktop looks for
# them.
set(TAVRIX_INSTALL_ID org.tavrix.Tavrix)
# The installed program keeps the run path to the JDK's signal-chaining
# library that it links (the build's run path is not installed).
get_filename_component(_tavrix_jsig_folder ${TAVRIX_JSIG} DIRECTORY)
set_target_properties(tavrix PROPERTIES INSTALL_RPATH "${_tavrix_jsig_folder}")
install(TARGETS tavrix RUNTIME DESTINATION lib/tavrix)
install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/ DESTINATION lib/tavrix
        PATTERN "tavrix" EXCLUDE
        PATTERN "tavrix_*" EXCLUDE
        PATTERN ".classes" EXCLUDE)
install(CODE "
  set(_bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
  file(MAKE_DIRECTORY \"\${_bin}\")
  file(REMOVE \"\${_bin}/tavrix\")
  file(CREATE_LINK ../lib/tavrix/tavrix \"\${_bin}/tavrix\" SYMBOLIC)
  message(STATUS \"Installing: \${_bin}/tavrix -> ../lib/tavrix/tavrix\")")
install(FILES ${PROJECT_SOURCE_DIR}/Data/Desktop/${TAVRIX_INSTALL_ID}.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/Data/Desktop/${TAVRIX_INSTALL_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/Data/Desktop/${TAVRIX_INSTALL_ID}.svg
        DESTINATION share/icons/hicolor/scalable/apps)
