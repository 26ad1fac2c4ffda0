# Calculator: the show that lists every ingredient and computes every dish.
add_executable(bench_calc ${CMAKE_CURRENT_LIST_DIR}/bench_calc.cpp)
target_link_libraries(bench_calc PRIVATE tarvela_calc benchmark::benchmark)
set_target_properties(bench_calc PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
