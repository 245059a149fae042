find_package(Qt6 REQUIRED COMPONENTS Widgets Test)

add_executable(gui_tests GuiTest.cpp)
set_target_properties(gui_tests PROPERTIES AUTOMOC ON)
target_link_libraries(gui_tests PRIVATE murava_shell Qt6::Test)
murava_warnings(gui_tests)
add_test(NAME gui_tests COMMAND gui_tests)
set_tests_properties(gui_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
add_test(NAME gui_tests_high_density COMMAND gui_tests canvasScalesWithoutSmoothing startsWithTheWindowLaidOut)
set_tests_properties(gui_tests_high_density PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2")

add_test(NAME install_layout COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install_test.sh ${CMAKE_BINARY_DIR})

add_executable(gui_import_tests GuiImportTest.cpp)
set_target_properties(gui_import_tests PROPERTIES AUTOMOC ON)
target_link_libraries(gui_import_tests PRIVATE murava_shell Qt6::Test)
murava_warnings(gui_import_tests)
add_test(NAME gui_import_tests COMMAND gui_import_tests)
set_tests_properties(gui_import_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
