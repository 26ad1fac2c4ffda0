# Dish window: showing a dish and filling the window over large catalogues.
add_executable(bench_bluda ${CMAKE_CURRENT_LIST_DIR}/bench_bluda.cpp)
target_link_libraries(bench_bluda PRIVATE tarvela_bluda benchmark::benchmark)
set_target_properties(bench_bluda PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
