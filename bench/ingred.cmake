# The ingredient window on a catalogue of 100,000 ingredients: the model's
# refresh and the Qt view's sync (offscreen platform).
add_executable(bench_ingred ${CMAKE_CURRENT_LIST_DIR}/bench_ingred.cpp)
target_link_libraries(bench_ingred PRIVATE tarvela_qt benchmark::benchmark)
set_target_properties(bench_ingred PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
