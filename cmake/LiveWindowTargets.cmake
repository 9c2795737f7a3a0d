# The live lanes of the main window: on the screens and at the sizes people
# have, and under the window manager's own maximise, restore and resize.
# Included from VantryTargets.cmake where the live check is built.
# The first window fits the screen it opens on, and so does a geometry of
# the default size handed in.
add_test(NAME live.window-fits.1024x768
         COMMAND vantry_live_check --app $<TARGET_FILE:vantry> --out ${CMAKE_BINARY_DIR}/live/window-fits-1024x768
                                   --slowness ${_live_slowness} --only visit:window-fits --screen 1024x768 --dpi 120)
add_test(NAME live.window-fits.1440x900
         COMMAND vantry_live_check --app $<TARGET_FILE:vantry> --out ${CMAKE_BINARY_DIR}/live/window-fits-1440x900
                                   --slowness ${_live_slowness} --only visit:window-fits --screen 1440x900)
set_tests_properties(live.window-fits.1024x768 live.window-fits.1440x900
                     PROPERTIES LABELS live TIMEOUT ${_live_timeout} COST 3000)
# Maximise, restore and resize as openbox makes them, read back from the X
# server, and kept to the next start; and the check failing when the app
# places a window the window manager sized (a plant).
add_test(NAME live.window-states
         COMMAND vantry_live_check --app $<TARGET_FILE:vantry> --out ${CMAKE_BINARY_DIR}/live/window-states
                                   --slowness ${_live_slowness} --only visit:window-states --screen 1440x900)
add_test(NAME live.check.window-states-keep-inside-maximised
         COMMAND vantry_live_check --app $<TARGET_FILE:vantry> --out ${CMAKE_BINARY_DIR}/live/window-states-planted
                                   --slowness ${_live_slowness} --only visit:window-states --screen 1440x900
                                   --plant keep-inside-maximised
                                   --expect-failure "step:the window as the window manager made it")
# And on Wayland (weston's headless compositor): the same asked through the
# probe as Qt's own window frame asks the compositor, read back as Qt has it.
add_test(NAME live.wayland.window-states
         COMMAND vantry_live_check --app $<TARGET_FILE:vantry> --out ${CMAKE_BINARY_DIR}/live/wayland-window-states
                                   --slowness ${_live_slowness} --display wayland --only window-states)
set_tests_properties(live.window-states live.check.window-states-keep-inside-maximised live.wayland.window-states
                     PROPERTIES LABELS live TIMEOUT ${_live_timeout} COST 3000)
# Every page at the least, the default and 1440 px on a 1440x900 screen,
# and at the default on a 1024x768 screen at 120 dpi: one lane a size, side
# by side (1438 px: the widest client openbox's borders leave on 1440).
foreach(_size IN ITEMS "least|1440x900|920x680|0" "default|1440x900||0" "1440|1440x900|1438x850|0"
                       "small-screen|1024x768||120")
  string(REPLACE "|" ";" _parts "${_size}")
  list(GET _parts 0 _name)
  list(GET _parts 1 _screen)
  list(GET _parts 2 _window)
  list(GET _parts 3 _dpi)
  set(_window_option)
  if(_window)
    set(_window_option --window ${_window})
  endif()
  add_test(NAME live.size.${_name}
           COMMAND vantry_live_check --app $<TARGET_FILE:vantry> --out ${CMAKE_BINARY_DIR}/live/size-${_name}
                                     --slowness ${_live_slowness} --only sizes --screen ${_screen} --dpi ${_dpi}
                                     ${_window_option})
  set_tests_properties(live.size.${_name} PROPERTIES LABELS live TIMEOUT ${_live_timeout} COST 6000)
endforeach()
# The app by keyboard alone, with a screen reader listening on AT-SPI's own
# bus: every page by the sidebar's arrows, every control of Clean, Explore
# and Installed by Tab, ringed and spoken, and the hold to clean by Space and
# by its accessible action; light and dark.
add_test(NAME live.keyboard
         COMMAND vantry_live_check --app $<TARGET_FILE:vantry> --out ${CMAKE_BINARY_DIR}/live/keyboard
                                   --slowness ${_live_slowness} --only visit:keyboard --screen 1440x900)
set_tests_properties(live.keyboard PROPERTIES LABELS live TIMEOUT ${_live_timeout} COST 6000)
