find_package(Qt6 REQUIRED COMPONENTS Widgets Test)

# A Qt Test program of the real window.
function(murava_gui_test name)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE murava_shell Qt6::Test)
  murava_warnings(${name})
endfunction()

murava_gui_test(gui_tests app/MainWindowTest.cpp)
target_compile_definitions(gui_tests PRIVATE MURAVA_ICONS_DIR="${PROJECT_SOURCE_DIR}/resources/icons")
add_test(NAME gui_tests COMMAND gui_tests)
set_tests_properties(gui_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
add_test(NAME gui_tests_high_density COMMAND gui_tests canvasScalesWithoutSmoothing startsWithTheWindowLaidOut)
set_tests_properties(gui_tests_high_density PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2")

murava_gui_test(canvas_reporting_tests app/CanvasMouseTest.cpp)
foreach(scale 1 2 1.5)
  add_test(NAME canvas_reporting_scale_${scale} COMMAND canvas_reporting_tests)
  set_tests_properties(canvas_reporting_scale_${scale} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${scale}")
endforeach()

add_test(NAME install_layout COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install_test.sh ${CMAKE_BINARY_DIR})

add_executable(gui_import_tests app/ImportDialogTest.cpp)
set_target_properties(gui_import_tests PROPERTIES AUTOMOC ON)
target_link_libraries(gui_import_tests PRIVATE murava_shell murava_convert Qt6::Test murava_clip_maker)
target_include_directories(gui_import_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
murava_warnings(gui_import_tests)
add_test(NAME gui_import_tests COMMAND gui_import_tests)
set_tests_properties(gui_import_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

add_executable(open_file_tests app/PainterCommandLineTest.cpp)
set_target_properties(open_file_tests PROPERTIES AUTOMOC ON)
target_link_libraries(open_file_tests PRIVATE murava_shell Qt6::Test)
target_compile_definitions(open_file_tests PRIVATE MURAVA_PAINTER="$<TARGET_FILE:murava>")
add_dependencies(open_file_tests murava)
target_include_directories(open_file_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
murava_warnings(open_file_tests)
add_test(NAME open_file_tests COMMAND open_file_tests)
set_tests_properties(open_file_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# On a real X server with a window manager (see the script).
murava_gui_test(window_system_tests app/WindowSystemTest.cpp)
add_test(NAME window_system COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window_system_test.sh
         $<TARGET_FILE:window_system_tests>)
set_tests_properties(window_system PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120
  ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/window_system.supp")

# What Qt repaints and what the screen then shows, offscreen and on a real X server.
murava_gui_test(repaint_tests app/RepaintTest.cpp)
add_test(NAME repaint_tests COMMAND repaint_tests)
set_tests_properties(repaint_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
foreach(scale 1.5 2)
  add_test(NAME repaint_status_bar_scale_${scale} COMMAND repaint_tests
           statusBarLooksAsDrawnWithDrawText statusBarRepaintsOnlyTheFieldThatChanged)
  set_tests_properties(repaint_status_bar_scale_${scale} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${scale}")
endforeach()
add_test(NAME repaint_window_system COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window_system_test.sh
         $<TARGET_FILE:repaint_tests>)
set_tests_properties(repaint_window_system PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120
  ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/window_system.supp")

# Drag and drop and the clipboard, on a real X server (see the script).
murava_gui_test(desktop_tests app/DesktopTest.cpp)
add_test(NAME desktop COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window_system_test.sh $<TARGET_FILE:desktop_tests>)
set_tests_properties(desktop PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120
  ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/window_system.supp")
