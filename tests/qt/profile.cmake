tarvela_add_qt_test(test_qt_profile SOURCES ${CMAKE_CURRENT_LIST_DIR}/profile_view_test.cpp)
