# cmake -DDESTINATION=<folder> -DFILES=<a|b|...> -P OrvaneCopyRuntime.cmake
# Copies each file into the folder unless an identical copy is there. Several programs built in
# parallel into one folder copy the same files at once, so each copy is written under a name of
# its own and renamed over the old one: a reader, or a second copier, never meets half a file.
string(REPLACE "|" ";" FILES "${FILES}")
file(MAKE_DIRECTORY "${DESTINATION}")
foreach(source IN LISTS FILES)
  get_filename_component(name "${source}" NAME)
  set(target "${DESTINATION}/${name}")
  if(EXISTS "${target}")
    file(SHA256 "${source}" wanted)
    file(SHA256 "${target}" present)
    if(wanted STREQUAL present)
      continue()
    endif()
  endif()
  string(RANDOM LENGTH 12 tag)
  set(partial "${DESTINATION}/.${name}.${tag}")
  file(COPY_FILE "${source}" "${partial}")
  file(RENAME "${partial}" "${target}")
endforeach()
