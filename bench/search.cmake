# Search as you type over 100,000 ingredients: the row map alone, and (with
# the Qt view on the offscreen platform) a keystroke up to the repainted grid.
add_executable(bench_search ${CMAKE_CURRENT_LIST_DIR}/bench_search.cpp)
target_link_libraries(bench_search PRIVATE tarvela_qt benchmark::benchmark)
set_target_properties(bench_search PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
