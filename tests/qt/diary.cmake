tarvela_add_qt_test(test_qt_diary SOURCES ${CMAKE_CURRENT_LIST_DIR}/diary_view_test.cpp)
