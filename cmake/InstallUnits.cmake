# Runs at install time (install(SCRIPT)): writes the helper's systemd units so
# that they start the daemon where this install puts it. When the app is not
# installed where the daemon admits callers by default, the unit names it.

function(vantry_full_path out relative)
  if(IS_ABSOLUTE "${relative}")
    set(${out} "${relative}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${relative}" PARENT_SCOPE)
  endif()
endfunction()

vantry_full_path(_daemon "${VANTRY_DAEMON_DIR}/com.vantry.bellows")
vantry_full_path(_app "${VANTRY_BIN_DIR}/vantry")
vantry_full_path(_unit_dir "${VANTRY_UNIT_DIR}")
if(_daemon MATCHES "[ \t\"'\\\\%$]" OR _app MATCHES "[ \t\"'\\\\%$]")
  message(FATAL_ERROR "The helper's systemd units cannot name programs under \"${CMAKE_INSTALL_PREFIX}\": "
                      "choose an install prefix without spaces, quotes, backslashes, % or $.")
endif()

# One staging folder per prefix, so that two installs never share a file.
string(MD5 _key "${_daemon}|${_app}")
set(_staging "${VANTRY_UNIT_STAGING}/${_key}")
file(MAKE_DIRECTORY "${_staging}")
set(_written "")
foreach(source IN LISTS VANTRY_UNIT_SOURCES)
  file(READ "${source}" _text)
  get_filename_component(_name "${source}" NAME)
  if(_name MATCHES "\\.service$")
    string(FIND "${_text}" "ExecStart=${VANTRY_EXPECTED_DAEMON}\n" _at)
    if(_at EQUAL -1)
      message(FATAL_ERROR "${source} has no line \"ExecStart=${VANTRY_EXPECTED_DAEMON}\"")
    endif()
    if(NOT _app STREQUAL VANTRY_EXPECTED_APP)
      string(REPLACE "ExecStart=${VANTRY_EXPECTED_DAEMON}\n" "ExecStart=${VANTRY_EXPECTED_DAEMON} --allow-client ${_app}\n"
                     _text "${_text}")
    endif()
  endif()
  string(REPLACE "${VANTRY_EXPECTED_DAEMON}" "${_daemon}" _text "${_text}")
  file(WRITE "${_staging}/${_name}" "${_text}")
  list(APPEND _written "${_staging}/${_name}")
endforeach()

file(INSTALL DESTINATION "${_unit_dir}" TYPE FILE FILES ${_written})
