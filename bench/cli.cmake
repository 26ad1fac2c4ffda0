# The command-line companion's catalogue commands on generated catalogues.
add_executable(bench_cli ${CMAKE_CURRENT_LIST_DIR}/bench_cli.cpp)
target_link_libraries(bench_cli PRIVATE tarvela_cli_lib benchmark::benchmark)
