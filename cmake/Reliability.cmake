# The checks that run on the sanitizer build (scripts/sanitize/build.sh makes
# it in build-sanitize/): its whole test suite, and each fuzz target over its
# seed corpus and for 15 seconds more. Skipped when that build is missing.
# A fuzz target is fuzz/<name>_fuzz.cpp (fuzz/CMakeLists.txt builds it as fuzz_<name>).
file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*_fuzz.cpp)
set(TARVELA_FUZZ_TARGETS)
foreach(source ${fuzz_sources})
  get_filename_component(name ${source} NAME_WE)
  string(REGEX REPLACE "_fuzz$" "" name ${name})
  list(APPEND TARVELA_FUZZ_TARGETS ${name})
endforeach()

add_test(NAME sanitizers.suite COMMAND ${CMAKE_SOURCE_DIR}/scripts/sanitize/suite.sh)
set_tests_properties(sanitizers.suite PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
foreach(target ${TARVELA_FUZZ_TARGETS})
  add_test(NAME fuzz.${target} COMMAND ${CMAKE_SOURCE_DIR}/scripts/sanitize/fuzz_one.sh ${target} 15)
  set_tests_properties(fuzz.${target} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endforeach()
