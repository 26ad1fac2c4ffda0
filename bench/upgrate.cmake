# Catalogue upload: both batches of a large catalogue against a loopback server that answers at once.
add_executable(bench_upgrate ${CMAKE_CURRENT_LIST_DIR}/bench_upgrate.cpp)
target_link_libraries(bench_upgrate PRIVATE tarvela_upgrate benchmark::benchmark Threads::Threads)
set_target_properties(bench_upgrate PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
