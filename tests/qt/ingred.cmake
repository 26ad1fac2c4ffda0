tarvela_add_qt_test(test_qt_ingred SOURCES ${CMAKE_CURRENT_LIST_DIR}/ingred_view_test.cpp)
