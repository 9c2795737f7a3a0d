# Runs in CPack after the files are staged and before the package is made: the
# package's folders take the staged modes, and a packager's strict umask would
# have dpkg create a /usr/libexec/vantry that only root can enter. Every staged
# folder is made 0755.
file(GLOB_RECURSE _folders LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
list(APPEND _folders "${CPACK_TEMPORARY_DIRECTORY}")
foreach(folder IN LISTS _folders)
  if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
    file(CHMOD "${folder}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                       WORLD_EXECUTE)
  endif()
endforeach()
