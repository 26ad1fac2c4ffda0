# Copies the starting data into the portable folder, but only where a file is
# missing: a rebuild must never overwrite a catalogue the user has edited.
set(TARVELA_DATA_DIR ${CMAKE_SOURCE_DIR}/data)
add_custom_target(portable_data ALL
  COMMAND ${CMAKE_COMMAND} -DSRC=${TARVELA_DATA_DIR} -DDST=${TARVELA_PORTABLE_DIR}
          -P ${CMAKE_SOURCE_DIR}/cmake/CopyMissing.cmake
  COMMENT "Filling the portable folder with the starting data")
