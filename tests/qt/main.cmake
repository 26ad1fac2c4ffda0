tarvela_add_qt_test(test_qt_main SOURCES ${CMAKE_CURRENT_LIST_DIR}/main_view_test.cpp
                    ${CMAKE_CURRENT_LIST_DIR}/grid_model_test.cpp)
tarvela_add_qt_test(test_qt_accessibility SOURCES ${CMAKE_CURRENT_LIST_DIR}/accessibility_test.cpp)
