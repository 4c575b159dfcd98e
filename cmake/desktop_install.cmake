# Installing the game as a desktop application: the executable, its data, a launcher entry,
# the store listing (AppStream metainfo) with screenshots, and icons at the hicolor sizes.
# The icons and screenshots are drawn at build time by the game itself (tools/desktop_art).

set(ORBIVANE_ICON_SIZES 16 22 24 32 48 64 96 128 256 512)
set(ORBIVANE_SHOT_SCALE 2)  # 384x216 enlarged twice: 768x432, 16:9
math(EXPR SHOT_WIDTH "384 * ${ORBIVANE_SHOT_SCALE}")
math(EXPR SHOT_HEIGHT "216 * ${ORBIVANE_SHOT_SCALE}")
set(desktop_out "${CMAKE_BINARY_DIR}/desktop")

# The release date comes from the newest commit, so a rebuild of the same source gives the
# same listing; outside a git checkout it falls back to the build day.
execute_process(COMMAND git -C "${CMAKE_SOURCE_DIR}" log -1 --format=%cs
                OUTPUT_VARIABLE RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT RELEASE_DATE)
  string(TIMESTAMP RELEASE_DATE "%Y-%m-%d" UTC)
endif()
configure_file(${CMAKE_SOURCE_DIR}/data/desktop/${ORBIVANE_APP_ID}.metainfo.xml.in
               ${desktop_out}/${ORBIVANE_APP_ID}.metainfo.xml @ONLY)

set(desktop_files)
foreach(size ${ORBIVANE_ICON_SIZES})
  set(icon "${desktop_out}/icons/hicolor/${size}x${size}/apps/${ORBIVANE_APP_ID}.png")
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${desktop_out}/icons/hicolor/${size}x${size}/apps
    COMMAND desktop_art icon ${size} ${icon}
    DEPENDS desktop_art VERBATIM)
  list(APPEND desktop_files ${icon})
endforeach()

# Screenshots: the headless game's own frames (first level in flight; the controls screen).
set(shot_dir "${desktop_out}/screenshots")
set(shot_save "${desktop_out}/screenshot-save")
foreach(shot "level1|--room;level1;--frames;90" "controls|--frames;400")
  string(REPLACE "|" ";" parts "${shot}")
  list(POP_FRONT parts name)
  add_custom_command(OUTPUT ${shot_dir}/${name}.png
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${shot_save}-${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${shot_dir}
    COMMAND ${CMAKE_COMMAND} -E env ORBIVANE_DATA=${CMAKE_SOURCE_DIR}/data
            $<TARGET_FILE:orbivane> --headless ${parts} --store none --save-dir ${shot_save}-${name}
            --screenshot ${shot_dir}/${name}-small.png
    COMMAND desktop_art scale ${shot_dir}/${name}-small.png ${shot_dir}/${name}.png ${ORBIVANE_SHOT_SCALE}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${shot_save}-${name} ${shot_dir}/${name}-small.png
    DEPENDS orbivane desktop_art VERBATIM)
  list(APPEND desktop_files ${shot_dir}/${name}.png)
endforeach()
add_custom_target(desktop_files ALL DEPENDS ${desktop_files})

install(TARGETS orbivane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/rooms ${CMAKE_SOURCE_DIR}/data/replays
        DESTINATION ${ORBIVANE_INSTALL_DATADIR})
install(DIRECTORY ${shot_dir} DESTINATION ${ORBIVANE_INSTALL_DATADIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/${ORBIVANE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop_out}/${ORBIVANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${desktop_out}/icons DESTINATION ${CMAKE_INSTALL_DATADIR})
