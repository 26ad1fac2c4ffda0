tarvela_add_qt_test(test_qt_recipe SOURCES ${CMAKE_CURRENT_LIST_DIR}/recipe_view_test.cpp)
target_compile_definitions(test_qt_recipe PRIVATE TARVELA_STARTING_DATA="${PROJECT_SOURCE_DIR}/data/sprav")
