tarvela_add_qt_test(test_qt_upgrate
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/upgrate_view_test.cpp
          ${PROJECT_SOURCE_DIR}/tests/net/loopback_server.cpp)
target_include_directories(test_qt_upgrate PRIVATE ${PROJECT_SOURCE_DIR}/tests/net)
