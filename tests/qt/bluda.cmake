tarvela_add_qt_test(test_qt_bluda SOURCES ${CMAKE_CURRENT_LIST_DIR}/bluda_view_test.cpp)
