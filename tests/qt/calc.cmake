tarvela_add_qt_test(test_qt_calc SOURCES ${CMAKE_CURRENT_LIST_DIR}/calc_view_test.cpp)
