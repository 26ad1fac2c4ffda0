tarvela_add_qt_test(test_qt_main SOURCES ${CMAKE_CURRENT_LIST_DIR}/main_view_test.cpp
                    ${CMAKE_CURRENT_LIST_DIR}/grid_model_test.cpp)
target_compile_definitions(test_qt_main PRIVATE TARVELA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
tarvela_add_qt_test(test_qt_accessibility SOURCES ${CMAKE_CURRENT_LIST_DIR}/accessibility_test.cpp)
tarvela_add_qt_test(test_qt_starting_data SOURCES ${CMAKE_CURRENT_LIST_DIR}/starting_data_view_test.cpp)
target_compile_definitions(test_qt_starting_data PRIVATE TARVELA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
tarvela_add_qt_test(test_qt_texts SOURCES ${CMAKE_CURRENT_LIST_DIR}/qt_texts_test.cpp)
