tarvela_add_qt_test(test_qt_questions SOURCES ${CMAKE_CURRENT_LIST_DIR}/questions_view_test.cpp)
