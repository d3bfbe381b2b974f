# Removes what the last direct cmake --install of this build tree put in place, from the
# list it wrote (LISTA): its files, then the folders it made, deepest first, each once it is
# empty (a folder that holds anything else stays, and so does every folder that was there
# before the install). Run again, or with no install to undo, it has nothing to do.
# Run by the target desinstalar: cmake -DLISTA=FILE -P Desinstalar.cmake
if(NOT EXISTS "${LISTA}")
  message(STATUS "Nothing to remove: no cmake --install from this build tree since the last removal")
  return()
endif()
file(STRINGS "${LISTA}" aLineas)
set(aCarpetas)
foreach(sLinea IN LISTS aLineas)
  if(sLinea MATCHES "^(.+)/$")
    list(APPEND aCarpetas "${CMAKE_MATCH_1}")
  elseif(EXISTS "${sLinea}" OR IS_SYMLINK "${sLinea}")
    file(REMOVE "${sLinea}")
    message(STATUS "Removed: ${sLinea}")
  endif()
endforeach()
# The longest path first: a folder after every folder inside it.
list(SORT aCarpetas ORDER DESCENDING)
foreach(sCarpeta IN LISTS aCarpetas)
  if(IS_DIRECTORY "${sCarpeta}" AND NOT IS_SYMLINK "${sCarpeta}")
    file(GLOB aResto LIST_DIRECTORIES true "${sCarpeta}/*" "${sCarpeta}/.*")
    if(NOT aResto)
      file(REMOVE_RECURSE "${sCarpeta}")  # empty: the recursion removes the folder alone
      message(STATUS "Removed: ${sCarpeta}/")
    endif()
  endif()
endforeach()
file(REMOVE "${LISTA}")
